/*
 * Registers a gtest global environment that runs before any test. It writes a small localtext
 * table into a temporary folder, points the engine's resource root at that folder and installs the
 * text lookup. resourceRoot hands the same folder to tests that add their own data files.
 */
#include "text_table_env.h"

#include <memory>

#include <gtest/gtest.h>

#include "CCFileUtils.h"
#include "data/GameDataMgr.h"
#include "test_support.h"

namespace utiltest {
namespace {

class TextTableEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        m_dir = std::make_unique<testsupport::TempDir>();
        // Two header rows, then key <tab> text.
        m_dir->write("data/local/localtext.dat",
                     "key\ttext\n"
                     "string\tstring\n"
                     "E_STR_TEN_THOUSAND\t%d\xE4\xB8\x87\n"                // %d万
                     "E_STR_ONE_HUNDRED_MILLION\t%d\xE4\xBA\xBF\r\n"       // %d亿
                     "E_STR_YESTERDAY\tyesterday \n"
                     "E_STR_DAYS_AGO\t%d days ago %02d:%02d:%02d\n");
        // The root is set before the lookup is installed, so later lookups read the table from
        // this folder.
        cocos2d::CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(m_dir->path());
        InstallTextLookup();
    }
    void TearDown() override { m_dir.reset(); }
    std::unique_ptr<testsupport::TempDir> m_dir;
};

// The initializer registers the environment at program start; gtest owns the object whose pointer
// it returns.
TextTableEnvironment* g_env =
    static_cast<TextTableEnvironment*>(::testing::AddGlobalTestEnvironment(new TextTableEnvironment));

}  // namespace

// Call only while the environment is active, because m_dir is created in SetUp and reset in
// TearDown.
const std::string& resourceRoot() { return g_env->m_dir->path(); }

}  // namespace utiltest
