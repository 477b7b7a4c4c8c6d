// The generator's member selection, names, source text and output files.
#include "serialization/generator/Fast2BuildMethod.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fixture/GeneratorFixture.h"
#include "fixture/RefusedFixture.h"
#include "network/share/Operation.h"
#include "platform/engine/Vector3Int.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "serialization/generator/Fast2Compiler.h"
#include "serialization/generator/Fast2TypeName.h"

// POSIX leaves this declaration to the program. RunBindgen hands it on so that the child gets the
// test's environment.
extern char** environ;

namespace {

using Net::Rt::TypeOf;
using Net::Serialize::Fast2BuildMethod;
using Net::Serialize::Fast2TypeName;
using Net::Serialize::Fast2TypeSet;
using ItemMap = Net::System::MyDictionary<std::int32_t, Game::Item>;

std::vector<std::string> NamesOf(const std::vector<Fast2BuildMethod::Member>& members) {
  std::vector<std::string> names;
  for (const auto& m : members) names.push_back(m.Name);
  return names;
}

// A file that cannot be opened gives an empty string, so a missing file shows up as a failed
// search in the test that reads it.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Moves on by one character after a match, so overlapping matches count separately: "aa" is found
// twice in "aaa".
std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A private folder for a test's files, gone with it.
class Folder {
 public:
  // Borrows the folder that a Fast2Compiler makes and deletes, without compiling anything. It goes
  // away even when an ASSERT leaves the test early. The returned reference must not be used after
  // the Folder is gone.
  const std::string& Path() const { return folder_.Folder(); }

 private:
  Net::Serialize::Fast2Compiler folder_;
};

TEST(Fast2BuildMethodTest, SelectsPublicFieldsThenReadWritePropertiesInDeclarationOrder) {
  const auto hero = Fast2BuildMethod::GetMembers(TypeOf<Game::Hero>(), true, true, {});
  // The order matters beyond this list, because a member's position decides its bit in the mask of
  // the generated code.
  EXPECT_EQ(NamesOf(hero), (std::vector<std::string>{"hp", "name", "scores", "position", "kind",
                                                     "weapon", "bag", "Level"}));
  EXPECT_FALSE(hero[0].IsProperty);
  EXPECT_TRUE(hero[7].IsProperty);

  struct Case {
    bool fields;
    bool properties;
    // Compared with the names of fields and properties alike: {"Alive", "kept"} removes one of
    // each and leaves "skip".
    std::vector<std::string> ignores;
    std::vector<std::string> expected;
  };
  // Never: the non-public field `hidden` and the read-only property Power.
  const Case cases[] = {
      {true, true, {}, {"kept", "skip", "Alive"}}, {true, true, {"skip"}, {"kept", "Alive"}},
      {true, true, {"Alive", "kept"}, {"skip"}},   {false, true, {}, {"Alive"}},
      {true, false, {}, {"kept", "skip"}},         {false, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fields << c.properties << c.ignores.size());
    EXPECT_EQ(NamesOf(Fast2BuildMethod::GetMembers(TypeOf<Game::Stats>(), c.fields, c.properties,
                                                   c.ignores)),
              c.expected);
  }
}

TEST(Fast2BuildMethodTest, DescribesEachMembersKind) {
  // The positions below are those of the selection test above: hp is 0, scores 2, position 3, kind
  // 4 and bag 6. A member added to Hero before bag shifts them.
  const auto m = Fast2BuildMethod::GetMembers(TypeOf<Game::Hero>(), true, true, {});
  // hp
  EXPECT_TRUE(m[0].IsPrimitive);
  EXPECT_EQ(m[0].TypeCode, Net::Rt::TypeCode::Int32);
  // scores: an array of integers
  EXPECT_TRUE(m[2].IsArray);
  EXPECT_FALSE(m[2].IsPrimitive);
  EXPECT_EQ(m[2].ItemType, TypeOf<std::int32_t>());
  EXPECT_EQ(m[2].ItemType1, nullptr);
  // position: a structure
  EXPECT_EQ(m[3].Type, TypeOf<Net::Vector3>());
  EXPECT_EQ(m[3].TypeCode, Net::Rt::TypeCode::Object);
  // kind: an enumeration has its integer's code
  EXPECT_TRUE(m[4].IsEnum);
  // Both flags are set for an enumeration, so code that has to treat it apart from a plain integer
  // must look at IsEnum as well.
  EXPECT_TRUE(m[4].IsPrimitive);
  EXPECT_EQ(m[4].TypeCode, Net::Rt::TypeCode::Int32);
  // bag: a map, key then value
  EXPECT_TRUE(m[6].IsGenericType);
  EXPECT_EQ(m[6].ItemType, TypeOf<std::int32_t>());
  EXPECT_EQ(m[6].ItemType1, TypeOf<Game::Item>());
}

TEST(Fast2BuildMethodTest, NamesComeFromTheFullNameAndTheCppType) {
  // Identifier is the registered full name without its dots, for use in file and struct names.
  // SourceName is the spelling that generated code uses for the type itself.
  EXPECT_EQ(Fast2TypeName::Identifier(TypeOf<Game::Hero>()), "GameHero");
  EXPECT_EQ(Fast2TypeName::Identifier(TypeOf<Net::Share::Operation>()), "NetShareOperation");
  EXPECT_EQ(Fast2TypeName::SourceName(TypeOf<Game::Hero>()), "Game::Hero");
  EXPECT_EQ(Fast2TypeName::SourceName(TypeOf<std::string>()), "std::string");
  EXPECT_EQ(Fast2TypeName::SourceName(TypeOf<Game::Kind>()), "Game::Kind");
  EXPECT_EQ(Fast2TypeName::SourceName(TypeOf<ItemMap>()),
            "Net::System::MyDictionary<int, Game::Item>");
  // Arguments nested deeper keep their default allocator and the blank in "> >", so the text is
  // longer than the type as written here.
  EXPECT_EQ(Fast2TypeName::SourceName(
                TypeOf<Net::System::MyDictionary<std::string, std::vector<std::string>>>()),
            "Net::System::MyDictionary<std::string, std::vector<std::string, "
            "std::allocator<std::string> > >");

  struct Case {
    const char* source;
    std::vector<std::string> arguments;
  };
  // Only commas of the outermost list separate arguments. In the last case the comma in void (int,
  // int) stands inside brackets of both kinds, so the result is two arguments and not three.
  const Case cases[] = {
      {"Game::Hero", {}},
      {"A<int>", {"int"}},
      {"A<int, B<c, d> >", {"int", "B<c, d>"}},
      {"A<std::shared_ptr<X>, std::function<void (int, int)> >",
       {"std::shared_ptr<X>", "std::function<void (int, int)>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(Fast2TypeName::TemplateArguments(c.source), c.arguments);
  }
}

TEST(Fast2BuildMethodTest, SourceFollowsTheMembersBitsAndMaskSize) {
  // The empty folder and the null set ask for the text alone: no companion file is written and no
  // type is collected.
  const std::string hero =
      Fast2BuildMethod::BuildNew(TypeOf<Game::Hero>(), true, true, {}, "", nullptr);
  EXPECT_NE(hero.find("struct GameHeroBind : public Net::Serialize::ISerialize<Game::Hero>"),
            std::string::npos);
  EXPECT_NE(hero.find("#include \"fixture/HeroFixture.h\""), std::string::npos);
  EXPECT_NE(hero.find("#include \"GameItemBind.h\""), std::string::npos);
  EXPECT_NE(hero.find("#include \"serialization/NetVector3Bind.h\""), std::string::npos);
  // Each member has a bit in the mask, eight to a byte and counted from 1. Hero has eight members,
  // so one byte is enough, and Level, the eighth, gets bit 8 of bits[0].
  EXPECT_NE(hero.find("std::array<std::uint8_t, 1> bits"), std::string::npos);
  EXPECT_NE(hero.find("SetBit(bits[0], 8, true)"), std::string::npos);  // Level
  EXPECT_NE(hero.find("value.Level(std::move(item));"), std::string::npos);
  EXPECT_NE(hero.find("stream.ReadEnum<Game::Kind>()"), std::string::npos);
  EXPECT_NE(hero.find("MyDictionaryBind<int, Game::Item>"), std::string::npos);
  EXPECT_EQ(hero.find("cache"), std::string::npos) << "the non-serialised member is absent";
  EXPECT_EQ(hero.find("{Split}"), std::string::npos);

  const std::string wide =
      Fast2BuildMethod::BuildNew(TypeOf<Game::Wide>(), true, true, {}, "", nullptr);
  // A ninth member needs a second byte. With i counted from 0, the byte is i / 8 and the bit i % 8
  // + 1, so a7 gets byte 0, bit 8 and a8 gets byte 1, bit 1. The searched text spans a line break,
  // so it also fixes that the bit is set directly before the value is written, down to the
  // indentation.
  EXPECT_NE(wide.find("std::array<std::uint8_t, 2> bits"), std::string::npos);
  EXPECT_NE(wide.find("SetBit(bits[0], 8, true);\n      "
                      "stream.Write(Net::Serialize::Fast2Access::Deref(value.a7))"),
            std::string::npos);
  EXPECT_NE(wide.find("SetBit(bits[1], 1, true);\n      "
                      "stream.Write(Net::Serialize::Fast2Access::Deref(value.a8))"),
            std::string::npos);

  const std::string empty =
      Fast2BuildMethod::BuildNew(TypeOf<Game::Empty>(), true, true, {}, "", nullptr);
  // A type without members still gets a mask of one byte, but no bit in it is set.
  EXPECT_NE(empty.find("std::array<std::uint8_t, 1> bits"), std::string::npos);
  EXPECT_EQ(Count(empty, "SetBit"), 0u);
}

TEST(Fast2BuildMethodTest, MapMembersWriteTheirBindingFileAndJoinTheSet) {
  Folder folder;
  Fast2TypeSet types;
  // The map in Hero's bag needs a binding of its own. BuildNew writes that one to the folder and
  // adds the map to the set. Hero's own binding is just returned as text, and Hero is not added,
  // so the set holds one type.
  Fast2BuildMethod::BuildNew(TypeOf<Game::Hero>(), true, true, {}, folder.Path(), &types);
  const std::filesystem::path file =
      std::filesystem::path(folder.Path()) / "Dictionary_SystemInt32_GameItemBind_Bind.h";
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_NE(
      ReadFile(file).find("struct Dictionary_SystemInt32_GameItemBind_Bind : public "
                          "Net::Serialize::ISerialize<Net::System::MyDictionary<int, Game::Item>>"),
      std::string::npos);
  ASSERT_EQ(types.Count(), 1);
  EXPECT_TRUE(types.Contains(TypeOf<ItemMap>()));

  // Without a folder nothing is written; without a set nothing is added.
  Folder other;
  Fast2BuildMethod::BuildNew(TypeOf<Game::Hero>(), true, true, {}, "", nullptr);
  EXPECT_TRUE(std::filesystem::is_empty(other.Path()));

  std::string fileTypeName;
  // The name comes back through the second parameter. It must agree with
  // GetDictionaryBindTypeName, as it is also the name of the file that others include.
  Fast2BuildMethod::BuildDictionary(TypeOf<ItemMap>(), fileTypeName);
  EXPECT_EQ(fileTypeName, "Dictionary_SystemInt32_GameItemBind_Bind");
  EXPECT_EQ(Fast2BuildMethod::GetDictionaryBindTypeName(TypeOf<ItemMap>()), fileTypeName);
  // Key and value are joined in the name. A base kind appears as its identifier, such as
  // SystemInt32, a record with Bind added, such as GameItemBind, and an array with ArrayBind, such
  // as NetVector3ArrayBind.
  EXPECT_EQ(Fast2BuildMethod::GetDictionaryBindTypeName(
                TypeOf<Net::System::MyDictionary<std::string, std::int32_t>>()),
            "Dictionary_SystemString_SystemInt32_Bind");
  EXPECT_EQ(Fast2BuildMethod::GetDictionaryBindTypeName(
                TypeOf<Net::System::MyDictionary<std::int32_t, std::vector<Net::Vector3>>>()),
            "Dictionary_SystemInt32_NetVector3ArrayBind_Bind");
  EXPECT_THROW(Fast2BuildMethod::GetDictionaryBindTypeName(TypeOf<Game::Hero>()),
               Net::Rt::ArgumentException);
}

TEST(Fast2BuildMethodTest, BuildReplacesTheFileAndTheCompanionsAppendToIt) {
  Folder folder;
  const std::filesystem::path file = std::filesystem::path(folder.Path()) / "GameItemBind.h";
  // The second round meets the file of the first. If Build appended to it, the counts below would
  // be 2. Build must also come first in a round, because it would wipe out companions written
  // before it.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Fast2BuildMethod::Build(TypeOf<Game::Item>(), folder.Path());
    Fast2BuildMethod::BuildArray(TypeOf<Game::Item>(), folder.Path());
    Fast2BuildMethod::BuildGeneric(TypeOf<Game::Item>(), folder.Path());
    const std::string text = ReadFile(file);
    EXPECT_EQ(Count(text, "struct GameItemBind "), 1u);
    EXPECT_EQ(Count(text, "struct GameItemArrayBind final : ArrayBind<GameItemBind>"), 1u);
    EXPECT_EQ(Count(text, "struct GameItemGenericBind final : GenericBind<GameItemBind>"), 1u);
    EXPECT_LT(text.find("GameItemArrayBind"), text.find("GameItemGenericBind"));
  }
  EXPECT_THROW(Fast2BuildMethod::Build(TypeOf<Game::Item>(), folder.Path() + "/missing"),
               Net::Rt::IOException);
}

TEST(Fast2BuildMethodTest, ProviderFileListsTheSetInItsOrder) {
  Folder folder;
  Fast2TypeSet types;
  // The order of adding is the order in the file, and it decides the indices that the registry
  // gives out after its built-ins. Those indices travel in the frames, so both ends need the same
  // order.
  types.Add(TypeOf<Game::Hero>());
  types.Add(TypeOf<ItemMap>());
  types.Add(TypeOf<VentorEngine::Vector3Int>());
  Fast2BuildMethod::BuildBindingType(types, folder.Path());
  const std::string text = ReadFile(std::filesystem::path(folder.Path()) / "BindingType.h");
  // Hero becomes three entries: the type, its array and its list. The map's binding has no
  // Binding:: in front, since it stands outside that namespace.
  const std::vector<std::string> ordered = {
      "TypeOf<Game::Hero>(),",
      "BindType::Of<Binding::GameHeroBind>(\"Binding.GameHeroBind\")",
      "TypeOf<std::vector<Game::Hero>>(),",
      "BindType::Of<Binding::GameHeroArrayBind>(\"Binding.GameHeroArrayBind\")",
      "TypeOf<Net::Rt::List<Game::Hero>>(),",
      "BindType::Of<Binding::GameHeroGenericBind>(\"Binding.GameHeroGenericBind\")",
      "TypeOf<Net::System::MyDictionary<int, Game::Item>>(),",
      "BindType::Of<Dictionary_SystemInt32_GameItemBind_Bind>(\"Dictionary_SystemInt32_"
      "GameItemBind_Bind\")",
      "TypeOf<VentorEngine::Vector3Int>(),"};
  std::size_t at = 0;
  for (const auto& piece : ordered) {
    SCOPED_TRACE(piece);
    // Searches on from the previous match, so a piece that comes too early in the text counts as
    // missing.
    at = text.find(piece, at);
    ASSERT_NE(at, std::string::npos);
  }
  EXPECT_NE(text.find("return 1;"), std::string::npos) << "SortingOrder 1";
  EXPECT_NE(text.find("#include \"serialization/VentorEngineVector3IntBind.h\""), std::string::npos)
      << "a framework binding comes from the framework";
  EXPECT_NE(text.find("#include \"Dictionary_SystemInt32_GameItemBind_Bind.h\""),
            std::string::npos);
}

// Every member the generator cannot bind is refused with the type, the
// member and the reason, before anything is written.
TEST(Fast2BuildMethodTest, CheckRefusesWhatCannotBeBoundWithItsLine) {
  // Item and Wide have no problems and add no lines. Stats is not named here, which is why the
  // member stranger is reported.
  const std::vector<std::string> problems = Fast2BuildMethod::Check(
      {TypeOf<Refused::Kinds>(), TypeOf<Game::Item>(), TypeOf<Game::Wide>()}, true, true, {});
  const std::vector<std::string> expected = {
      "Refused.Kinds.kinds: an array or list of an enumeration has no binding",
      "Refused.Kinds.nested: an array or list of System.Int32[] has no binding",
      "Refused.Kinds.set: Net.System.HashSetSafe`1[System.Int32] is a set or collection",
      "Refused.Kinds.span: System.TimeSpan has no binding",
      "Refused.Kinds.any: System.Object (any value) has no binding",
      "Refused.Kinds.stranger: Game.Stats has no binding: name it in the same run",
      "Refused.Kinds.byItem: a map key must be a base kind, not Game.Kind",
  };
  ASSERT_EQ(problems.size(), expected.size()) << testing::PrintToString(problems);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i]);
    // With position 0, rfind can match only at the very start. The line may go on after the
    // expected text.
    EXPECT_EQ(problems[i].rfind(expected[i], 0), 0u) << problems[i];
  }
  // An ignored member is not checked, so a type can still be bound without the members that have
  // no binding.
  EXPECT_TRUE(
      Fast2BuildMethod::Check({TypeOf<Refused::Kinds>()}, true, true,
                              {"kinds", "nested", "set", "span", "any", "stranger", "byItem"})
          .empty());
  // Hero holds an Item, which is accepted because Item is named in the same call.
  EXPECT_TRUE(Fast2BuildMethod::Check({TypeOf<Game::Hero>(), TypeOf<Game::Item>()}, true, true, {})
                  .empty());
}

// Names and "Include" marks go into generated source and file names: only
// identifiers and plain relative header paths pass.
TEST(Fast2BuildMethodTest, CheckRefusesNamesAndIncludeMarksThatAreNotPlain) {
  struct Case {
    const Net::Rt::Type* type;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {TypeOf<Refused::Unmarked>(), {"Refused.Unmarked: has no \"Include\" mark"}},
      {TypeOf<Refused::BadInclude>(),
       {"Refused.BadInclude: its \"Include\" mark is not a plain relative header path"}},
      {TypeOf<Refused::BadNames>(),
       {"Refused.BadNames.a\"; system(\"x\"); //: the member name is not a C++ identifier",
        "Refused.BadNames.b\nc: the member name is not a C++ identifier"}},
      {TypeOf<Refused::BadTypeName>(),
       {"Refused.Bad;Type: the name does not make a C++ identifier",
        "Refused.Bad;Type: its \"Include\" mark is not a plain relative header path"}},
  };
  // Each type is checked alone, so its lines cannot mix with those of another. BadTypeName gives
  // two lines, because its name and its include mark are checked separately and one problem does
  // not hide the other.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type->FullName());
    const std::vector<std::string> problems = Fast2BuildMethod::Check({c.type}, true, true, {});
    ASSERT_EQ(problems.size(), c.lines.size()) << testing::PrintToString(problems);
    for (std::size_t i = 0; i < c.lines.size(); ++i)
      EXPECT_EQ(problems[i].rfind(c.lines[i], 0), 0u) << problems[i];
  }
}

TEST(Fast2BuildMethodTest, ProviderNameIsTheGamesOwn) {
  Folder folder;
  Fast2TypeSet types;
  types.Add(TypeOf<Game::Item>());
  // The last part of the name becomes the class and the rest its namespace, here Bindings in
  // Game::Net. The file is called BindingType.h whatever the class is called.
  Fast2BuildMethod::BuildBindingType(types, folder.Path(), "Game::Net::Bindings");
  const std::string text = ReadFile(std::filesystem::path(folder.Path()) / "BindingType.h");
  EXPECT_NE(text.find("namespace Game::Net {"), std::string::npos) << text;
  EXPECT_NE(text.find("class Bindings final"), std::string::npos) << text;
  // A namespace is required, so Bindings alone fails, and so do an empty part at either end and
  // characters that no identifier may have. Binding::BindingType is well formed and still refused.
  for (const char* bad : {"Bindings", "Binding::BindingType", "Game::", "Game::A b", "A;B::C",
                          "Game::\"x\"", "::Game::X"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(Fast2BuildMethod::IsProviderName(bad));
    EXPECT_THROW(Fast2BuildMethod::BuildBindingType(types, folder.Path(), bad),
                 Net::Rt::ArgumentException);
  }
}

// The front end, run as a program; its standard error goes to errors
// (discarded when empty).
int RunBindgen(std::vector<std::string> args, const char* program = NET_TEST_BINDGEN,
               const std::string& errors = "/dev/null") {
  args.insert(args.begin(), program);
  std::vector<char*> argv;
  // The pointers lead into the strings of args, so args must not change until the child has
  // started. The null pointer added below marks the end of the list.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Takes effect in the child, so the test's own standard error is left alone. The file is created
  // or emptied, but its folder must exist.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  // The result is an error number, not -1 with errno. The program's path is used as it stands,
  // without a search through PATH.
  const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal has no exit status. The -1 keeps that case, like a failed start,
  // apart from the statuses 0 to 255.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Fast2BuildMethodTest, FrontEndWritesTheNamedTypesAndRefusesBadArguments) {
  Folder folder;
  const std::string out = folder.Path() + "/out";
  EXPECT_EQ(RunBindgen({"--out", out, "Net.Vector3", "Net.Share.OperationList"}), 0);
  for (const char* file : {"NetVector3Bind.h", "NetShareOperationListBind.h", "BindingType.h"}) {
    SCOPED_TRACE(file);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(out) / file));
  }
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
  };
  // Refused arguments give 2, a failure with the output folder gives 1. The last case names the
  // BindingType.h left by the successful run above as its folder, so that run must come first.
  const Case cases[] = {
      {"no folder", {"Net.Vector3"}, 2},
      {"unknown type", {"--out", out, "Game.Nowhere"}, 2},
      {"not a record", {"--out", out, "System.Int32"}, 2},
      {"unknown option", {"--out", out, "--fast", "Net.Vector3"}, 2},
      {"nothing to do", {"--out", out}, 2},
      {"folder is a file", {"--out", out + "/BindingType.h", "Net.Vector3"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RunBindgen(c.args), c.status);
  }
}

// A game's generator stops before writing anything and names each member
// it cannot bind.
TEST(Fast2BuildMethodTest, FrontEndRefusesUnbindableMembersAndWritesNothing) {
  Folder folder;
  const std::string out = folder.Path() + "/out";
  // Lies beside the output folder and not in it, so that writing the errors does not create the
  // folder that must stay absent.
  const std::string errors = folder.Path() + "/errors.txt";
  // Item alone could be bound, but one member of Timed is enough to stop the run for both.
  EXPECT_EQ(RunBindgen({"--out", out, "Game.Item", "Game.Timed"}, NET_TEST_FIXTURE_BINDGEN, errors),
            2);
  EXPECT_FALSE(std::filesystem::exists(out));
  const std::string text = ReadFile(errors);
  EXPECT_NE(text.find("bindgen: Game.Timed.span: System.TimeSpan has no binding\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("nothing written"), std::string::npos) << text;
}

}  // namespace
