// The method table against the Java declarations, as javac -h writes them.
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "tests/native/support.hpp"

namespace velkor::test {
namespace {

// A row with one argument too few would still name a real export.
std::map<std::string, std::vector<std::string>> JavacPrototypes() {
    // Keyed by export name, so each declaration can be looked up from the name a row builds.
    std::map<std::string, std::vector<std::string>> prototypes;  // result type, then argument types
    for (const auto& entry : std::filesystem::directory_iterator(VELKOR_JNI_HEADERS_DIR)) {
        const std::string file = entry.path().filename().string();
        // Headers of classes outside this package are skipped; their natives have no rows and
        // would break the final set comparison.
        if (!file.starts_with("velkor_cadcaeprep_")) continue;
        std::ifstream header(entry.path());
        for (std::string line, next; std::getline(header, line);) {
            const auto jnicall = line.find(" JNICALL ");
            // A declaration spans two lines: result and name, then the parameters. The second is
            // read only once the first has matched, so a line that does not match uses up nothing
            // else.
            if (!line.starts_with("JNIEXPORT ") || jnicall == std::string::npos || !std::getline(header, next)) continue;
            std::vector<std::string> types = {line.substr(10, jnicall - 10)};
            // Takes what lies between the parentheses: "(JNIEnv *, jobject, jdouble);" splits at
            // the commas into "JNIEnv *", "jobject" and "jdouble", with leading spaces dropped.
            std::istringstream parameters(next.substr(next.find('(') + 1, next.rfind(')') - next.find('(') - 1));
            for (std::string type; std::getline(parameters, type, ',');) types.push_back(type.substr(type.find_first_not_of(' ')));
            prototypes[line.substr(jnicall + 9)] = types;
        }
    }
    return prototypes;
}

// Spells a row the way the headers do, so that the two lists compare as plain text. Argument and
// result kinds without a case of their own are jobject.
std::vector<std::string> PrototypeOf(const Method& m) {
    auto jni = [](Arg arg) -> std::string {
        switch (arg) {
            case Arg::Double: return "jdouble";
            case Arg::Flag: return "jboolean";
            case Arg::Text: return "jstring";
            default: return "jobject";
        }
    };
    std::string result = "jobject";
    if (m.result == Result::Void) result = "void";
    if (m.result == Result::Double) result = "jdouble";
    if (m.result == Result::String) result = "jstring";
    std::vector<std::string> types = {result, "JNIEnv *", "jobject"};
    for (Arg arg : m.args) types.push_back(jni(arg));
    return types;
}

TEST(MethodTable, EveryRowHasThePrototypeOfItsJavaDeclaration) {
    const auto prototypes = JavacPrototypes();
    std::set<std::string> declared, rows;
    for (const auto& [name, types] : prototypes) declared.insert(name);
    for (const Method& m : Methods()) {
        rows.insert(m.Export());
        auto found = prototypes.find(m.Export());
        ASSERT_NE(found, prototypes.end()) << m.Export() << " is declared by no header";
        EXPECT_EQ(found->second, PrototypeOf(m)) << m.Export();
    }
    // The loop catches rows without a declaration; comparing the sets also catches declarations
    // without a row.
    EXPECT_EQ(rows, declared);
}

}  // namespace
}  // namespace velkor::test
