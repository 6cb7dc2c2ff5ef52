// The packer as the build runs it: it refuses to produce a table that would serve wrong files.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace {
namespace fs = std::filesystem;

class PackerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets its own directory named after the test, cleared first so that files left by
    // an earlier run cannot satisfy a list.
    dir_ = fs::temp_directory_path() /
           ("vantrel-pack-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "root" / "bank-templates");
    write(dir_ / "root" / "index.html", "<p>start</p>");
    // The space in "a b.jpeg" checks that list lines are read as whole paths, spaces included.
    write(dir_ / "root" / "bank-templates" / "a b.jpeg", "leaf");
  }
  void TearDown() override { fs::remove_all(dir_); }

  static void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

  // Runs the packer with `list` as the served-files list; answers its exit status and output.
  std::pair<int, std::string> pack(const std::string& list) {
    write(dir_ / "list.txt", list);
    // VANTREL_PACKER supplies the packer's path; every path is single-quoted for the shell, and
    // stdout and stderr both go to one log file.
    std::string cmd = std::string("'") + VANTREL_PACKER + "' --root '" + (dir_ / "root").string() +
                      "' --list '" + (dir_ / "list.txt").string() + "' --out-cpp '" +
                      (dir_ / "out.cpp").string() + "' --out-blob '" + (dir_ / "out.bin").string() +
                      "' >'" + (dir_ / "log").string() + "' 2>&1";
    int status = std::system(cmd.c_str());
    std::ifstream in(dir_ / "log");
    // std::system answers a wait status, and WEXITSTATUS extracts the packer's exit code from it.
    return {WEXITSTATUS(status), std::string(std::istreambuf_iterator<char>(in), {})};
  }

  fs::path dir_;
};

TEST_F(PackerTest, RefusesListsTheBuiltPageDoesNotSatisfy) {
  struct Case {
    const char* list;
    const char* says;  // empty: packs
  };
  const Case cases[] = {
      {"/index.html\n/bank-templates/a b.jpeg\n", ""},
      {"# comment\n/index.html\n/bank-templates/*.jpeg\nalias /bank-templates/a  b.jpeg -> /bank-templates/a b.jpeg\n", ""},
      {"/index.html\n/icon.png\n", "the built page lacks /icon.png"},
      {"/assets/index-*.js\n", "the built page lacks /assets/index-*.js"},
      {"/Index.html\n", "the built page lacks /Index.html"},
      {"alias /x.jpeg -> /missing.jpeg\n", "alias target missing: /missing.jpeg"},
      {"alias /x.jpeg /index.html\n", "bad alias line"},
      {"index.html\n", "bad line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    // Removed before each case, so the existence checks below only see what this run produced.
    fs::remove(dir_ / "out.cpp");
    auto [status, output] = pack(c.list);
    // An empty `says` marks a list that must pack; the cases cover comments, globs, aliases,
    // case-sensitive names, unmatched globs and malformed lines.
    if (*c.says == '\0') {
      EXPECT_EQ(status, 0) << output;
      EXPECT_TRUE(fs::exists(dir_ / "out.cpp"));
    } else {
      EXPECT_NE(status, 0);
      EXPECT_NE(output.find(c.says), std::string::npos) << output;
      // A refused list must leave no generated table behind.
      EXPECT_FALSE(fs::exists(dir_ / "out.cpp"));
    }
  }
}

TEST_F(PackerTest, KeysAreWrittenAsExactLiterals) {
  // Not named in the list, yet its key is expected in the output, so the table holds files under
  // the root beyond the listed ones.
  write(dir_ / "root" / "q\"uote\\back?.txt", "odd");
  ASSERT_EQ(pack("/index.html\n").first, 0);
  std::ifstream in(dir_ / "out.cpp");
  std::string cpp((std::istreambuf_iterator<char>(in)), {});
  // The expected literal escapes the quote and the backslash and writes "?" as the octal escape
  // \077.
  EXPECT_NE(cpp.find(R"("/q\"uote\\back\077.txt"sv)"), std::string::npos) << cpp;
  EXPECT_NE(cpp.find(R"("/bank-templates/a b.jpeg"sv)"), std::string::npos) << cpp;
}

}  // namespace
