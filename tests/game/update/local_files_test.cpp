// What the updater makes of damaged local files and of a disk that refuses
// its writes: version texts that are no version, a hash table of garbage,
// a full disk and a folder that cannot be written.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "UpdateTestKit.h"
#include "disk_faults.h"

namespace updatetest {
namespace {

using Events = std::vector<std::string>;
namespace fs = std::filesystem;

Content oneFile(const std::string& version = "2") {
    Content c;
    c.version = version;
    c.files = {{"a.txt", "alpha"}};
    return c;
}

// No log line carries a control byte but the line ends some lines have.
void expectPrintableLog(const testsupport::LogCapture& log) {
    for (std::string line : log.lines()) {
        while (!line.empty() && line.back() == '\n') line.pop_back();
        for (unsigned char c : line) {
            EXPECT_FALSE(c < 0x20 || c == 0x7F) << line;
        }
    }
}

TEST_F(UpdaterTest, AVersionFileThatIsNoVersionCountsAsNoneAndIsToldOnce) {
    install(oneFile());
    struct Row {
        std::string bytes;
        const char* logged;   // nullptr: no line
    } rows[] = {
        {"1.0.02", nullptr},
        {"", nullptr},
        {"stale", "holds \"stale\", no version"},
        {"1.0.02\n", "holds \"1.0.02\\x0A\", no version"},
        {"1..2", "holds \"1..2\", no version"},
        {"\x1b[2J1.0", "holds \"\\x1B[2J1.0\", no version"},
        {std::string(33, '1'), "holds 33 bytes, more than a version"},
    };
    for (const Row& row : rows) {
        writeFile("hash/version.dat", row.bytes);
        log.clear();
        const std::string expected = row.bytes == "1.0.02" ? "1.0.02" : "1.0.00";
        EXPECT_EQ(manager->getVersion(), expected) << row.bytes;
        EXPECT_EQ(manager->getVersion(), expected) << "asked again: " << row.bytes;
        ASSERT_EQ(log.lines().size(), row.logged ? 1u : 0u) << row.bytes;
        if (row.logged) {
            EXPECT_TRUE(log.contains(row.logged)) << log.lines()[0];
        }
        expectPrintableLog(log);
    }
    // A 20 MB file (as a broken disk may leave) is refused by its size:
    // the read never holds more than a version's length.
    log.clear();
    fs::resize_file(path("hash/version.dat"), 20u << 20);
    EXPECT_EQ(manager->getVersion(), "1.0.00");
    EXPECT_EQ(log.lines(), (Events{path("hash/version.dat") + " holds 20971520 bytes, more than a version; taken "
                                                              "as none"}));
    // The check finds the content up to date and writes the version anew.
    EXPECT_EQ(runCheck(), (Events{"version:2", "error:2", "checked:0"}));
    EXPECT_EQ(manager->getVersion(), "2");
    // A deployment keeps no copy of a version file that size to put back.
    fs::resize_file(path("hash/version.dat"), 20u << 20);
    Content v3 = oneFile("3");
    v3.files["a.txt"] = "alpha three";
    install(v3);
    EXPECT_EQ(read("hash/version.dat"), "3");
}

TEST_F(UpdaterTest, VersionTextsFromTheServerThatAreNoVersionEndTheCheck) {
    oneFile().publish(server);
    const char* const bad[] = {"../../x", "2\\u001b]0;owned\\u0007", "", "1.0.", "v2"};
    for (const char* version : bad) {
        putVersionFile(std::string("{\"basever\":\"1.0.00\",\"version\":\"") + version + "\",\"cdn\":\"" +
                       server.url("/cdn") + "\"}");
        log.clear();
        EXPECT_EQ(runCheck(), (Events{"error:1", "error:2", "checked:0"})) << version;
        EXPECT_EQ(log.count("is no version; taken as none"), 1u) << version;
        EXPECT_FALSE(log.contains("pVersion is null")) << version;
        expectPrintableLog(log);
    }
    // The server list's version data: refused, nothing preset; a base
    // version that is no version counts as none.
    log.clear();
    EXPECT_FALSE(manager->setupVersionData("{\"basever\":\"1.0.00\",\"version\":\"5/../../x\",\"cdn\":\"c\","
                                           "\"date_version\":3}"));
    EXPECT_EQ(log.count("version data: version \"5/../../x\" is no version"), 1u);
    EXPECT_TRUE(manager->setupVersionData("{\"basever\":\"9.0.00\\u001b\",\"version\":\"5\",\"cdn\":\"c\","
                                          "\"date_version\":3}"));
    EXPECT_EQ(manager->getBaseVersion(), "");
    EXPECT_EQ(log.count("base version \"9.0.00\\x1B\" is no version"), 1u);
}

TEST_F(UpdaterTest, ADamagedLocalTableIsLoggedEscapedAndBounded) {
    Content c = oneFile();
    install(c);
    // Control bytes, an escape sequence and bytes that are no UTF-8 in the
    // names; then a flood of refused lines.
    std::string table = "\x1b[31mred\t\x1b]0;title\x07\t-1\n"
                        "caf\xc3\xa9\xff\t../up\t1\n"
                        "\x1b[2Jgone.txt\th\t1\n";
    for (int i = 0; i < 500; ++i) table += "/abs" + std::to_string(i) + "\th\t1\n";
    writeFile("hash/ver.hash", table);
    log.clear();
    EXPECT_EQ(runCheck(), (Events{"version:2", "size:5", "checked:1"}));
    EXPECT_TRUE(log.contains("entry \"\\x1B[31mred\" refused: its size -1"));
    EXPECT_TRUE(log.contains("entry \"caf\xc3\xa9\\xFF\" -> \"../up\" refused"));
    EXPECT_TRUE(log.contains("no exist file " + root + "/version/\\x1B[2Jgone.txt"));
    EXPECT_EQ(log.count("hash table: entry"), 10u);
    EXPECT_EQ(log.count("hash table: 492 more entries refused"), 1u);
    expectPrintableLog(log);
    EXPECT_EQ(runUpdate().back(), "success");

    // A table larger than any the server sends is not read at all.
    fs::resize_file(path("hash/ver.hash"), (16u << 20) + 1);
    log.clear();
    EXPECT_EQ(runCheck(), (Events{"version:2", "size:5", "checked:1"}));
    EXPECT_TRUE(log.contains("cannot read " + root + "/hash/ver.hash: larger than 16777216 bytes"));
}

// A full disk and a folder that cannot be written: the download phase
// fails on the disk (error 0), keeps the errno of the first call that
// failed, logs it once, and leaves the installed version whole.
TEST_F(UpdaterTest, ADiskThatRefusesWritesFailsThePhaseWithItsFirstReason) {
    struct Row {
        const char* name;
        bool readOnly;
        int error;
        const char* logged;
    } rows[] = {
        {"full disk", false, EFBIG, "can not write file"},
        {"read-only folder", true, EACCES, "can not create file"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(root);
        makeManager();
        Content v2;
        v2.files = {{"a.txt", "a two"}};
        install(v2);
        fs::remove_all(path("cache"));   // the folder the download must make again
        Content v3 = v2;
        v3.version = "3";
        v3.files["a.txt"] = "a three, longer than the limit";
        v3.publish(server);
        putDefaultVersionFile("3");
        EXPECT_EQ(runCheck().back(), "checked:1");
        log.clear();
        {
            std::unique_ptr<testsupport::FileSizeLimit> full;
            std::unique_ptr<testsupport::WritesRefused> refused;
            if (row.readOnly) {
                refused.reset(new testsupport::WritesRefused(root));
                ASSERT_TRUE(refused->set());
            } else {
                full.reset(new testsupport::FileSizeLimit(8));
                ASSERT_TRUE(full->set());
            }
            EXPECT_EQ(runUpdate(), (Events{"error:0", "error:0"}));
        }
        EXPECT_EQ(manager->getDiskError(), row.error);
        EXPECT_TRUE(manager->isInstalledContentWhole());
        EXPECT_EQ(log.count(row.logged), 1u);
        EXPECT_EQ(log.count(std::string(": ") + std::strerror(row.error)), 1u);
        EXPECT_FALSE(log.contains("No such file or directory"));
        EXPECT_EQ(read("version/a.txt"), "a two");
        EXPECT_EQ(read("hash/version.dat"), "2");
        // Once the disk takes writes again the same update goes through.
        EXPECT_EQ(runUpdate().back(), "success");
        EXPECT_EQ(manager->getDiskError(), 0);
        EXPECT_EQ(read("version/a.txt"), "a three, longer than the limit");
    }
}

// The deployment's own step fails: its errno, not that of the roll-back
// that follows, is the phase's reason.
TEST_F(UpdaterTest, AVersionFolderThatCannotBeWrittenFailsTheDeploymentWithItsReason) {
    Content v2;
    v2.files = {{"a.txt", "a two"}, {"sub/b.txt", "b two"}};
    install(v2);
    Content v3 = v2;
    v3.version = "3";
    v3.files["sub/b.txt"] = "b three";
    v3.publish(server);
    putDefaultVersionFile("3");
    EXPECT_EQ(runCheck().back(), "checked:1");
    log.clear();
    {
        testsupport::WritesRefused refused(path("version/sub"));
        ASSERT_TRUE(refused.set());
        EXPECT_EQ(runUpdate(), (Events{"progress:100", "error:0"}));
    }
    EXPECT_EQ(manager->getDiskError(), EACCES);
    EXPECT_TRUE(manager->isInstalledContentWhole());
    EXPECT_EQ(log.count("can not deploy file " + root + "/version/sub/b.txt: Permission denied"), 1u);
    EXPECT_EQ(read("version/sub/b.txt"), "b two");
    EXPECT_EQ(read("hash/version.dat"), "2");
}

}  // namespace
}  // namespace updatetest
