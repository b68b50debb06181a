/*
 * Answers --help and --version from the raw arguments before any application object exists. It
 * then builds CViewerApp, which can take its own options out of argc/argv, and parses again. Named
 * files are made absolute against the launch directory and handed to the dialog that runs inside
 * app.Run.
 */
#include "ui/Program.h"

#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ViewerApp.h"
#include "ui/ViewerDlg.h"

namespace quillon {

int RunProgram(int& argc, char** argv)
{
    const CommandLine early = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (early.action == CommandLineAction::Help) {
        std::cout << CommandLineHelp();
        return 0;
    }
    if (early.action == CommandLineAction::Version) {
        std::cout << VersionLine();
        return 0;
    }

    CViewerApp app(argc, argv);
    // Qt has taken out its own options (-platform, -style, ...); what is left is ours.
    const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    // An error from the first parse is not final: it may have come from a Qt option, which this
    // second parse no longer sees.
    if (line.action != CommandLineAction::Run) {
        std::cerr << "quillon: " << line.error << "\nTry 'quillon --help'.\n";
        return 2;
    }
    std::vector<std::string> files;
    const std::string from = LaunchDirectory();
    for (const std::string& file : line.files) {
        // Without a launch directory only names starting with '/' can be placed; other names are
        // skipped with a warning, and the program still starts.
        if (from.empty() && file.compare(0, 1, "/") != 0)
            std::cerr << "quillon: " << file << ": the folder it is relative to is unknown\n";
        else
            files.push_back(AbsolutePathFrom(from, file));
    }

    return app.Run([&files] {
        CViewerDlg dlg;
        dlg.AddFilesWhenRunning(files);
        dlg.exec();
    });
}

} // namespace quillon
