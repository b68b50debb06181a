#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "app/MessageBoxes.h"
#include "profiles/ProfileProblem.h"

namespace quillon {

// One message Add shows for a file it did not take: the string, the kind of box, the file it
// is about (the profile, or GLP.icc; empty: the refusal's files) and why, where known.
struct RefusalMessage {
    int textId = 0;
    BoxKind kind = BoxKind::Error;
    std::string subject; // bytes, as the file system names it
    ProfileProblem problem = ProfileProblem::None;
};

// A file Add did not take, or all the files past the limit of four at once.
struct Refusal {
    std::vector<std::string> paths;
    std::vector<RefusalMessage> messages; // in the order a single file's boxes come
};

// A path as the user reads it (the file system's bytes decoded as file names are).
QString ShownPath(const std::string& path);
// Under the message: the file(s), then the reason when one is known (ReasonFor's words).
QString InformativeText(const std::vector<std::string>& paths, ProfileProblem problem);

// The message as its box, its file and reason as the informative text.
void ShowRefusalMessage(const RefusalMessage& message, const std::vector<std::string>& paths);
// Each message of the refusal as its own box, in turn: what a single file gets.
void ShowRefusal(const Refusal& refusal);

// One line per refused file. Short: its name and the reason (the first message where no
// reason is known); full: its path, its first message and the reason.
enum class RefusalLine { Short, Full };
QStringList RefusalLines(const std::vector<Refusal>& refusals, RefusalLine form);
// The lines shown under the summary's message before "and N more".
constexpr int kSummaryLinesShown = 10;
// All of them in one box: how many of `fileCount` files were refused, the first short lines
// under it and every full line behind Show Details.
void ShowRefusalSummary(const std::vector<Refusal>& refusals, std::size_t fileCount);

} // namespace quillon
