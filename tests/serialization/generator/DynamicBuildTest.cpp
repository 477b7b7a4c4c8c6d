// The in-process build: generate, compile with the system compiler, load,
// rebuild the registry. One successful build and one failing build for the
// whole suite, because each runs the compiler.
#include "serialization/generator/Fast2BuildMethod.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/stream/Segment.h"
#include "core/stream/SharedBytes.h"
#include "fixture/GeneratorFixture.h"
#include "game/BindingType.h"
#include "game/GameHeroBind.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "serialization/NetConvertFast2.h"
#include "serialization/generator/Fast2Compiler.h"
#include "support/LogLines.h"

namespace {

using GeneratorTest::LogLines;
using Net::Rt::TypeOf;
using Net::Serialize::Fast2BuildMethod;
using Net::Serialize::Fast2Compiler;
using Net::Serialize::NetConvertFast2;

// The compiler and the include folders come from macros set by the build. -O0 and -w turn off
// optimisation and warnings. Configure is static, so the settings outlast the test that makes
// them.
void ConfigureCompiler() {
  Fast2Compiler::Settings settings;
  settings.compiler = NET_TEST_CXX_COMPILER;
  settings.includeDirectories = {NET_TEST_SOURCE_ROOT, NET_TEST_FIXTURE_ROOT};
  settings.options = {"-O0", "-w"};
  Fast2Compiler::Configure(settings);
}

TEST(DynamicBuildTest, CompiledBindingsReachTheRegistryAfterItsBuiltIns) {
  ConfigureCompiler();
  NetConvertFast2::Init();
  LogLines logs(LogLines::Level::Log);
  LogLines errors(LogLines::Level::Error);
  ASSERT_TRUE(Fast2BuildMethod::DynamicBuild({TypeOf<Game::Item>(), TypeOf<Game::Hero>()}))
      << testing::PrintToString(errors.lines);
  EXPECT_TRUE(logs.Has("编译成功"));

  // Each type with its array and its list, in order, after the 96 built-ins.
  EXPECT_EQ(NetConvertFast2::TypeToIndex(TypeOf<Game::Item>()), 96);
  EXPECT_EQ(NetConvertFast2::TypeToIndex(TypeOf<std::vector<Game::Item>>()), 97);
  EXPECT_EQ(NetConvertFast2::TypeToIndex(TypeOf<Net::Rt::List<Game::Item>>()), 98);
  EXPECT_EQ(NetConvertFast2::TypeToIndex(TypeOf<Game::Hero>()), 99);
  EXPECT_EQ(NetConvertFast2::TypeToIndex(TypeOf<Net::Rt::List<Game::Hero>>()), 101);
  // The 96 built-ins and three entries for each of the two types. The array of Hero, not looked up
  // above, takes 100.
  EXPECT_EQ(NetConvertFast2::TypeCount(), 102);

  // The loaded binding writes what the one compiled into this test writes.
  Game::Hero hero;
  hero.hp = 3;
  hero.name = "dyn";
  hero.position = Net::Vector3(0.1f, 0, 0);
  hero.weapon = std::make_shared<Game::Item>();
  hero.weapon->id = 2;
  hero.bag = std::make_shared<Net::System::MyDictionary<std::int32_t, Game::Item>>();
  hero.bag->Add(1, *hero.weapon);
  hero.Level(4);
  const auto segment = NetConvertFast2::SerializeObject(hero);
  // Filled by calling the linked binding directly, past the registry, which holds the loaded one.
  // The 256 bytes are just room to write in, so the comparison stops at Position.
  Net::System::Segment expected(Net::System::MakeSharedBytes(256));
  Binding::GameHeroBind().Write(hero, expected);
  ASSERT_EQ(segment->Count, expected.Position);
  EXPECT_TRUE(std::equal(expected.Buffer->begin(), expected.Buffer->begin() + expected.Position,
                         segment->Buffer->begin()));
  const auto back = NetConvertFast2::DeserializeObject<Game::Hero>(*segment, true);
  EXPECT_EQ(back.name, "dyn");
  EXPECT_EQ(back.Level(), 4);
  ASSERT_TRUE(back.weapon);
  EXPECT_EQ(back.weapon->id, 2);

  // A rebuild keeps the loaded provider.
  NetConvertFast2::Init();
  EXPECT_EQ(NetConvertFast2::TypeToIndex(TypeOf<Game::Hero>()), 99);

  // The next build replaces it. When the rebuild fails (another provider
  // already binds Game.Item) the failure reaches the caller and the
  // registry is rebuilt without the new bindings, still usable.
  const auto game = std::make_shared<const Binding::GeneratedBindingType>();
  NetConvertFast2::AddProvider(game);
  EXPECT_THROW(Fast2BuildMethod::DynamicBuild({TypeOf<Game::Item>()}), Net::Rt::Exception);
  EXPECT_EQ(NetConvertFast2::TypeToIndex(TypeOf<Game::Item>()), 96);
  EXPECT_EQ(NetConvertFast2::TypeToIndex(TypeOf<Game::Hero>()), 99);
  // Mixed was named in neither build, so finding it shows that these entries come from the
  // provider in game.
  EXPECT_EQ(NetConvertFast2::TypeToIndex(TypeOf<Game::Mixed>()), 109);
  // A provider stays through Init, so it has to be removed first for the registry to return to its
  // 96 built-ins.
  NetConvertFast2::RemoveProvider(game);
  NetConvertFast2::Init();
  EXPECT_EQ(NetConvertFast2::GetTypeBind(TypeOf<Game::Hero>()), nullptr)
      << "neither build's provider is left";
  EXPECT_EQ(NetConvertFast2::TypeCount(), 96);
}

TEST(DynamicBuildTest, CompileErrorsAreLoggedAndLeaveTheRegistryAlone) {
  ConfigureCompiler();
  NetConvertFast2::Init();
  const int before = NetConvertFast2::TypeCount();
  LogLines errors(LogLines::Level::Error);
  // The 1 selects one of the option presets. Timed holds a System.TimeSpan, which has no binding,
  // so its generated source does not compile.
  EXPECT_FALSE(Fast2BuildMethod::DynamicBuild(1, {TypeOf<Game::Timed>()}));
  ASSERT_GE(errors.lines.size(), 2u);
  EXPECT_NE(errors.lines[0].find("编译错误："), std::string::npos);
  EXPECT_NE(errors.lines[1].find("error"), std::string::npos);
  EXPECT_EQ(NetConvertFast2::TypeCount(), before);
  // Indices start at 0, so the old count is the first free index. A type found there would be a
  // leftover of the failed build.
  EXPECT_EQ(NetConvertFast2::IndexToType(static_cast<std::uint16_t>(before)), nullptr);

  // The failed build's sources stay, in the folder the last line names.
  const std::string marker = "kept in ";
  const std::string& last = errors.lines.back();
  ASSERT_NE(last.find(marker), std::string::npos) << last;
  // Takes the rest of the line as the path, so the message must end with the folder.
  const std::filesystem::path folder = last.substr(last.find(marker) + marker.size());
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "GameTimedBind.h")) << folder;
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "GameTimedBind.cpp.log")) << folder;
  // The failed build leaves its folder behind, so the test deletes it once the contents have been
  // checked.
  std::filesystem::remove_all(folder);
}

// Presets below C++20 cannot compile the framework's headers; sanitizers
// the process does not run under would kill it when the module loads; a
// build needs the framework's headers among its include folders.
TEST(DynamicBuildTest, SettingsThatCannotWorkAreRefusedWithTheReason) {
  ConfigureCompiler();
  // These presets exist but cannot be used, which is reported differently from an index that has
  // no preset.
  for (int index = 2; index <= 7; ++index) {
    SCOPED_TRACE(index);
    EXPECT_THROW(Fast2BuildMethod::DynamicBuild(index, {TypeOf<Game::Item>()}),
                 Net::Rt::NotSupportedException);
  }
  Fast2Compiler::Settings settings;
  settings.compiler = NET_TEST_CXX_COMPILER;
  // Without the framework's root the settings are refused by Configure itself, not later by a
  // failing compile.
  settings.includeDirectories = {NET_TEST_FIXTURE_ROOT};
  EXPECT_THROW(Fast2Compiler::Configure(settings), Net::Rt::ArgumentException);
  settings.includeDirectories = {NET_TEST_SOURCE_ROOT, NET_TEST_FIXTURE_ROOT};
  // The answer depends on how this test was built, because the module is loaded into this very
  // process. The thread and address options pass only when the test runs under the same sanitizer;
  // the memory option below is refused in each case.
  settings.options = {"-fsanitize=thread"};
#if defined(__SANITIZE_THREAD__)
  EXPECT_NO_THROW(Fast2Compiler::Configure(settings));
#else
  EXPECT_THROW(Fast2Compiler::Configure(settings), Net::Rt::ArgumentException);
#endif
  settings.options = {"-fsanitize=address"};
#if defined(__SANITIZE_ADDRESS__)
  EXPECT_NO_THROW(Fast2Compiler::Configure(settings));
#else
  EXPECT_THROW(Fast2Compiler::Configure(settings), Net::Rt::ArgumentException);
#endif
  settings.options = {"-fsanitize=memory"};
  EXPECT_THROW(Fast2Compiler::Configure(settings), Net::Rt::ArgumentException);
  // In a sanitizer build the last accepted settings still hold a sanitizer option, which a later
  // build would pick up.
  ConfigureCompiler();
}

TEST(DynamicBuildTest, BadIndicesAndOptionsFailBeforeCompiling) {
  // No compiler is configured in this test, so the index has to be checked before the settings
  // matter.
  for (int index : {-1, 9}) {
    SCOPED_TRACE(index);
    EXPECT_THROW(Fast2BuildMethod::DynamicBuild(index, {TypeOf<Game::Item>()}),
                 Net::Rt::IndexOutOfRangeException);
  }
  const char* rejected[] = {
      "-o/tmp/elsewhere",
      "-Wl,-rpath,/tmp",
      "-fplugin=/tmp/x.so",
      "@/tmp/options",
      "-B/tmp",
      "-include/etc/passwd",
      "-DX=$(id)",
      "-wrapper",
      "-specs=/tmp/spec",
      "-Ofast",
      "-x",
      "",
  };
  // Some of these move the output, pass arguments to the linker, load a plugin or read more
  // options from a file. Others hold shell syntax, lack their value or are empty.
  for (const char* option : rejected) {
    SCOPED_TRACE(option);
    EXPECT_THROW(Fast2Compiler::ValidateOption(option), Net::Rt::ArgumentException);
  }
  // A definition passes with a plain value such as LEVEL=3, while -DX=$(id) is refused above, so
  // the value is checked too.
  for (const char* option : {"-O2", "-g", "-Wall", "-DNDEBUG", "-DLEVEL=3", "-fsanitize=address",
                             "-fno-omit-frame-pointer", "-std=c++20"}) {
    SCOPED_TRACE(option);
    EXPECT_NO_THROW(Fast2Compiler::ValidateOption(option));
  }
  Fast2Compiler::Settings settings;
  settings.compiler = "g++";  // not an absolute path: a search would depend on PATH
  EXPECT_THROW(Fast2Compiler::Configure(settings), Net::Rt::ArgumentException);
  settings.compiler = NET_TEST_CXX_COMPILER;
  settings.includeDirectories = {"relative/dir"};
  EXPECT_THROW(Fast2Compiler::Configure(settings), Net::Rt::ArgumentException);
  settings.includeDirectories = {NET_TEST_SOURCE_ROOT};
  // One refused entry is enough to refuse the whole list.
  settings.options = {"-O1", "-Wl,--wrap=malloc"};
  EXPECT_THROW(Fast2Compiler::Configure(settings), Net::Rt::ArgumentException);
  // The presets must pass the same check, or a build that selects one could not start.
  for (const auto& option : Fast2BuildMethod::CompilerOptions()) {
    SCOPED_TRACE(option);
    EXPECT_NO_THROW(Fast2Compiler::ValidateOption(option));
  }
}

TEST(DynamicBuildTest, TheBuildFolderIsPrivateAndGoesAway) {
  std::string folder;
  {
    Fast2Compiler compiler;
    folder = compiler.Folder();
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    // The mask drops the file type bits. What is left, 0700, gives the owner full access and
    // nobody else any.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    compiler.WriteFile("a.h", "x");
    // A file name must not lead out of the folder, whether it names a file there or just the
    // parent.
    EXPECT_THROW(compiler.WriteFile("../a.h", "x"), Net::Rt::ArgumentException);
    EXPECT_THROW(compiler.WriteFile("..", "x"), Net::Rt::ArgumentException);
  }
  // The compiler object is gone by now, and its folder must be too, although a.h was still in it.
  struct stat st {};
  EXPECT_NE(::stat(folder.c_str(), &st), 0);
}

}  // namespace
