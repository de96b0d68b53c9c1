// Where the application INI file and "back.bmp" are found: beside the
// executable for a portable copy, in the user's configuration folder for an
// installed one whose folder cannot be written.

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

#include "formats/testing/folder_test.h"
#include "app/window/main_window.h"
#include "app/window/settings_location.h"

namespace tevix {
namespace {

// Makes a folder unwritable for this process for its lifetime. The folder's
// mode is set to r-x, which stops any user but root; root is stopped by a
// read-only bind mount in a private mount namespace or, where mounting is
// not allowed, by running as "nobody" with root kept as the saved user id.
class TReadOnlyFolder {
 public:
  explicit TReadOnlyFolder(const QString& aFolder) : FFolder(QFile::encodeName(aFolder)) {
    QFile::setPermissions(aFolder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                       QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    if (geteuid() != 0) return;
    if (BindReadOnly()) {
      FMounted = true;
    } else if (setresuid(NobodyId, NobodyId, 0) == 0) {
      FAsNobody = true;
    } else {
      FWhy = "running as root, and neither a read-only bind mount nor a switch to user nobody is allowed";
    }
  }
  ~TReadOnlyFolder() {
    if (FMounted) umount2(FFolder.constData(), MNT_DETACH);
    if (FAsNobody && setresuid(0, 0, 0) != 0) std::abort();  // later tests would run without rights
  }
  TReadOnlyFolder(const TReadOnlyFolder&) = delete;
  TReadOnlyFolder& operator=(const TReadOnlyFolder&) = delete;

  [[nodiscard]] const char* Why() const { return FWhy; }

 private:
  static constexpr uid_t NobodyId = 65534;

  [[nodiscard]] bool BindReadOnly() const {
    // One private namespace per process; its mounts vanish with the process.
    static const bool PrivateNamespace =
        unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    const char* folder = FFolder.constData();
    if (!PrivateNamespace || mount(folder, folder, nullptr, MS_BIND, nullptr) != 0) return false;
    if (mount(nullptr, folder, nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0) return true;
    umount2(folder, MNT_DETACH);
    return false;
  }

  QByteArray FFolder;
  bool FMounted = false;
  bool FAsNobody = false;
  const char* FWhy = nullptr;
};

struct TLocationCase {
  const char* Name;
  bool ProgramFolderWritable;
  bool IniFileThere;
  bool ExpectBeside;
};

class SettingsLocationTest : public TFolderTest, public ::testing::WithParamInterface<TLocationCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    // "nobody" (still in root's group) must be able to reach the program's folder.
    QFile::setPermissions(FDir.path(), QFile::permissions(FDir.path()) | QFile::ReadGroup | QFile::ExeGroup |
                                           QFile::ReadOther | QFile::ExeOther);
    ASSERT_TRUE(QDir(FDir.path()).mkpath(QStringLiteral("bin")));
    ASSERT_TRUE(QDir(FDir.path()).mkpath(QStringLiteral("config")));
  }
  void TearDown() override {
    QFile::setPermissions(Path(QStringLiteral("bin")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

  [[nodiscard]] QString ExeName() const { return Path(QStringLiteral("bin/tevix3d")); }
};

TEST_P(SettingsLocationTest, IniFileBesideTheProgramOrInTheUsersFolder) {
  const TLocationCase& c = GetParam();
  if (c.IniFileThere) WriteBytes(QStringLiteral("bin/tevix3d.ini"), "[settings]\r\nRunning=1\r\n\r\n");
  std::optional<TReadOnlyFolder> readOnly;
  if (!c.ProgramFolderWritable) {
    readOnly.emplace(Path(QStringLiteral("bin")));
    if (readOnly->Why()) GTEST_SKIP() << "cannot make a folder unwritable: " << readOnly->Why();
  }
  const QString chosen = ChooseIniFile(ExeName(), Path(QStringLiteral("config")));
  EXPECT_EQ(chosen, c.ExpectBeside ? Path(QStringLiteral("bin/tevix3d.ini"))
                                   : Path(QStringLiteral("config/tevix3d.ini")));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, SettingsLocationTest,
    ::testing::Values(TLocationCase{"WritableWithoutIni", true, false, true},
                      TLocationCase{"WritableWithIni", true, true, true},
                      TLocationCase{"UnwritableWithIni", false, true, true},
                      TLocationCase{"UnwritableWithoutIni", false, false, false}),
    [](const ::testing::TestParamInfo<TLocationCase>& anInfo) { return std::string(anInfo.param.Name); });

// Points QStandardPaths at a folder of the test for its lifetime.
class TConfigHome {
 public:
  explicit TConfigHome(const QString& aFolder) : FOld(qgetenv("XDG_CONFIG_HOME")) {
    QDir().mkpath(aFolder);
    QFile::setPermissions(aFolder, QFile::permissions(aFolder) | QFile::WriteGroup | QFile::ExeGroup |
                                       QFile::WriteOther | QFile::ExeOther);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(aFolder));
  }
  ~TConfigHome() { qputenv("XDG_CONFIG_HOME", FOld); }
  TConfigHome(const TConfigHome&) = delete;
  TConfigHome& operator=(const TConfigHome&) = delete;

 private:
  QByteArray FOld;
};

TEST_F(SettingsLocationTest, AWindowInAnUnwritableFolderKeepsItsOptionsInTheUsersFolder) {
  const QString configHome = Path(QStringLiteral("config-home"));
  const TConfigHome home(configHome);
  {
    const TReadOnlyFolder readOnly(Path(QStringLiteral("bin")));
    if (readOnly.Why()) GTEST_SKIP() << "cannot make a folder unwritable: " << readOnly.Why();
    TForm3DMain window(ExeName());
    window.SetDecimation(9);
    window.SaveIni();  // the first INI file there makes its folder
    ASSERT_TRUE(window.IniFileName().startsWith(configHome + QLatin1Char('/')))
        << window.IniFileName().toStdString();
    EXPECT_TRUE(QFileInfo(window.IniFileName()).isFile());
    TForm3DMain again(ExeName());
    again.LoadIni();
    EXPECT_EQ(again.Decimation(), 9);
  }
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("bin/tevix3d.ini"))));
}

TEST_F(SettingsLocationTest, IniFileNameReplacesTheExtension) {
  EXPECT_EQ(IniFileBeside(QStringLiteral("/opt/a.b/tevix3d.exe")), "/opt/a.b/tevix3d.ini");
  EXPECT_EQ(IniFileBeside(QStringLiteral("/opt/a.b/tevix3d")), "/opt/a.b/tevix3d.ini");
}

TEST_F(SettingsLocationTest, BackgroundBesideTheProgramComesFirst) {
  const QString config = Path(QStringLiteral("config"));
  EXPECT_EQ(FindBackgroundFile(ExeName(), config), "") << "in neither folder";
  WriteBytes(QStringLiteral("config/back.bmp"), "BM");
  EXPECT_EQ(FindBackgroundFile(ExeName(), config), Path(QStringLiteral("config/back.bmp")));
  WriteBytes(QStringLiteral("bin/back.bmp"), "BM");
  EXPECT_EQ(FindBackgroundFile(ExeName(), config), Path(QStringLiteral("bin/back.bmp")));
}

}  // namespace
}  // namespace tevix
