/*
 * Checks that the save dialog starts in the folder of the last saved file. Before any save, and
 * again once that folder is removed, it falls back to the home folder. A suggested name is joined
 * onto the folder.
 */
#include <filesystem>

#include <QDir>
#include <QString>
#include <gtest/gtest.h>

#include "app/SaveFolder.h"
#include "tests/support/ScratchFolder.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

TEST(SaveFolder, TheNextDialogOpensWhereTheLastFileWentAndHomeOnceThatIsGone)
{
    const quillon::testing::ScratchFolder scratch("quillon_save_folder_");
    fs::create_directories(scratch / "pictures");
    const QString folder = QString::fromStdString((scratch / "pictures").string());

    RememberSaveFolder(QString());  // a cancelled dialog changes nothing
    EXPECT_EQ(SaveFolder(), QDir::homePath());
    RememberSaveFolder(folder + QStringLiteral("/view-a_b.png"));
    EXPECT_EQ(SaveFolder(), folder);
    EXPECT_EQ(SaveStartPath(QStringLiteral("rings-a.csv")), folder + QStringLiteral("/rings-a.csv"));
    // With no suggested name the start path is the folder alone.
    EXPECT_EQ(SaveStartPath(QString()), folder);

    fs::remove_all(scratch / "pictures");
    EXPECT_EQ(SaveFolder(), QDir::homePath());
}

} // namespace
} // namespace quillon
