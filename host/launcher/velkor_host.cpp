// velkor-host: runs a Java program the way a CAD application runs its
// automation programs. The process main thread becomes the host main thread;
// libjvm is opened RTLD_LOCAL, so none of its symbols are global; velkor.jar,
// the host's own velkor-host.jar and the program are loaded by a class loader
// of the launcher's own, and the JVM's class path stays empty. It takes the
// options of java a program is run with: -D, -X, -ea and the like, and a class
// path that is the current folder unless given.
//
//   velkor-host [<jvm option>]... [--jar <velkor.jar>] [--host-jar <velkor-host.jar>]
//               [-cp | -classpath | --class-path <path>] <main class> [args...]
//   velkor-host --help | --version
//
// The jars and the libraries are found relative to the launcher itself, the
// same way in the build tree (bin/, java/, lib/) and in an installed one
// (bin/, share/java/, lib/).
#include <dlfcn.h>
#include <jni.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr const char* kShortUsage =
    "usage: velkor-host [<jvm option>]... [--jar <velkor.jar>] [--host-jar <velkor-host.jar>]\n"
    "                   [-cp | -classpath | --class-path <path>] <main class> [args...]\n"
    "       velkor-host --help | --version\n";
constexpr const char* kHelp =
    "\n"
    "Runs <main class> as the host application runs an automation program: the process's\n"
    "main thread is the host main thread, and the program calls velkor.host.Host.start() as under java.\n"
    "  -D<name>=<value>, -X<option>, -ea[:...], -da[:...], -esa, -dsa, -verbose[:...],\n"
    "  -agentlib:, -agentpath:, -javaagent:\n"
    "                     JVM options, as java takes them\n"
    "  -J<option>         any other JVM option, e.g. -J--add-opens=...\n"
    "  --jar <path>       velkor.jar (default: the one installed beside the launcher)\n"
    "  --host-jar <path>  velkor-host.jar (default: the one installed beside the launcher)\n"
    "  -cp, -classpath, --class-path <path>\n"
    "                     the program's jars and folders, separated by ':'; <folder>/* is\n"
    "                     every jar in it (default: $CLASSPATH, else the current folder)\n"
    "  --help             this text\n"
    "  --version          the launcher's version\n";

struct Command {
    std::vector<std::string> jvm_options;
    std::string jar;
    std::string host_jar;
    bool class_path_given = false;
    std::string class_path;
    std::string main_class;
    std::vector<std::string> args;
};

enum class Parsed { kRun, kHelp, kVersion, kWrong };

// The JVM options java takes without -J: they go to the JVM as they are.
bool IsJvmOption(std::string_view arg) {
    for (std::string_view prefix : {"-D", "-X"}) {
        if (arg.size() > prefix.size() && arg.starts_with(prefix)) return true;
    }
    for (std::string_view name : {"-ea", "-da", "-enableassertions", "-disableassertions", "-verbose"}) {
        if (arg == name || (arg.starts_with(name) && arg[name.size()] == ':')) return true;
    }
    for (std::string_view name : {"-esa", "-dsa", "-enablesystemassertions", "-disablesystemassertions"}) {
        if (arg == name) return true;
    }
    for (std::string_view prefix : {"-agentlib:", "-agentpath:", "-javaagent:"}) {
        if (arg.starts_with(prefix)) return true;
    }
    return false;
}

// Options come before the main class; everything after it is the program's.
Parsed Parse(int argc, char** argv, Command& command) {
    int i = 1;
    for (; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::string* value = nullptr;
        if (arg == "--help" || arg == "-h" || arg == "-help") return Parsed::kHelp;
        if (arg == "--version") return Parsed::kVersion;
        if (arg.starts_with("-J")) {
            command.jvm_options.emplace_back(arg.substr(2));
            continue;
        }
        if (IsJvmOption(arg)) {
            command.jvm_options.emplace_back(arg);
            continue;
        }
        if (arg == "--jar") {
            value = &command.jar;
        } else if (arg == "--host-jar") {
            value = &command.host_jar;
        } else if (arg == "--class-path" || arg == "-cp" || arg == "-classpath") {
            value = &command.class_path;
            command.class_path_given = true;
        } else if (arg.starts_with("--class-path=")) {
            command.class_path = arg.substr(arg.find('=') + 1);
            command.class_path_given = true;
            continue;
        } else if (arg == "--") {
            ++i;
            break;
        } else if (arg.starts_with("-")) {
            std::fprintf(stderr, "velkor-host: unknown option %s\n", argv[i]);
            return Parsed::kWrong;
        } else {
            break;
        }
        if (i + 1 == argc) {
            std::fprintf(stderr, "velkor-host: option %s needs a value\n", argv[i]);
            return Parsed::kWrong;
        }
        *value = argv[++i];
    }
    if (i == argc) {
        std::fputs("velkor-host: no main class given\n", stderr);
        return Parsed::kWrong;
    }
    command.main_class = argv[i++];
    command.args.assign(argv + i, argv + argc);
    return Parsed::kRun;
}

namespace fs = std::filesystem;

// JAVA_HOME, else the JDK the launcher was built with, else the java on PATH:
// an installed launcher may run where the build's JDK is not.
std::string LibJvmPath() {
    const char* home = std::getenv("JAVA_HOME");
    if (home != nullptr && *home != '\0') return std::string(home) + "/lib/server/libjvm.so";
    std::error_code error;
    if (fs::exists(VELKOR_DEFAULT_LIBJVM, error)) return VELKOR_DEFAULT_LIBJVM;
    if (const char* path = std::getenv("PATH"); path != nullptr) {
        std::string_view rest = path;
        while (!rest.empty()) {
            const std::size_t colon = std::min(rest.find(':'), rest.size());
            const fs::path java = fs::path(rest.substr(0, colon)) / "java";
            rest.remove_prefix(std::min(colon + 1, rest.size()));
            if (!fs::exists(java, error)) continue;
            const fs::path libjvm = fs::canonical(java, error).parent_path().parent_path() / "lib/server/libjvm.so";
            if (!error && fs::exists(libjvm, error)) return libjvm.string();
        }
    }
    return VELKOR_DEFAULT_LIBJVM;
}

fs::path LauncherDir() {
    std::error_code error;
    return fs::read_symlink("/proc/self/exe", error).parent_path();
}

std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (from <= path.size()) {
        const std::size_t to = std::min(path.find(':', from), path.size());
        if (to > from) parts.push_back(path.substr(from, to - from));
        from = to + 1;
    }
    return parts;
}

// The tree the launcher lies in, build or installed, and where its jars and
// the host's libraries are in it. A build tree holds CMakeCache.txt at its top.
struct OwnTree {
    fs::path top;
    bool build = false;
    fs::path jars;
    fs::path libraries;
};

OwnTree FindOwnTree() {
    const fs::path bin = LauncherDir();
    OwnTree tree;
    std::error_code error;
    tree.top = bin.parent_path();
    tree.build = fs::exists(tree.top / "CMakeCache.txt", error);
    tree.jars = (bin / (tree.build ? VELKOR_JAR_DIR_BUILD : VELKOR_JAR_DIR_INSTALLED)).lexically_normal();
    tree.libraries = (bin / VELKOR_LIBRARY_DIR_FROM_BIN).lexically_normal();
    return tree;
}

// The default jars, and the libraries unless another folder is named for
// them, that are not in the launcher's tree; nothing if all are there. A jar
// named on the command line and not found ends the launcher at once.
bool FindOwnFiles(const OwnTree& tree, Command& command, std::vector<fs::path>& missing) {
    std::error_code error;
    const std::pair<std::string*, const char*> jars[] = {{&command.jar, "--jar"}, {&command.host_jar, "--host-jar"}};
    for (const auto& [jar, option] : jars) {
        if (!jar->empty()) {
            if (fs::is_regular_file(*jar, error)) continue;
            std::fprintf(stderr, "velkor-host: no jar at %s (given with %s)\n", jar->c_str(), option);
            return false;
        }
        const fs::path own = tree.jars / (jar == &command.jar ? "velkor.jar" : "velkor-host.jar");
        *jar = own.string();
        if (!fs::is_regular_file(own, error)) missing.push_back(own);
    }
    const bool libraries_named = std::any_of(command.jvm_options.begin(), command.jvm_options.end(),
                                             [](const std::string& option) {
                                                 return option.starts_with("-Dvelkor.library.dir=");
                                             });
    if (!libraries_named) {
        for (const std::string& library : Split(VELKOR_LIBRARIES)) {
            if (!fs::exists(tree.libraries / library, error)) missing.push_back(tree.libraries / library);
        }
    }
    return true;
}

void ReportMissing(const OwnTree& tree, const std::vector<fs::path>& missing) {
    std::string list;
    for (const fs::path& file : missing) list += "\n  " + file.lexically_relative(tree.top).string();
    if (tree.build) {
        std::fprintf(stderr,
                     "velkor-host: the build tree %s lacks%s\nBuild it: cmake --build %s --target installable\n",
                     tree.top.c_str(), list.c_str(), tree.top.c_str());
    } else {
        std::fprintf(stderr,
                     "velkor-host: the installed tree %s is incomplete, it lacks%s\n"
                     "Install it again (cmake --install <build folder> --prefix %s), or name the jars with "
                     "--jar and --host-jar\n",
                     tree.top.c_str(), list.c_str(), tree.top.c_str());
    }
}

// The program's class path as java reads it: <folder>/* stands for every jar
// in the folder (sorted here, where java gives no order).
std::vector<std::string> ClassPathEntries(const std::string& class_path) {
    std::vector<std::string> entries;
    for (std::string& part : Split(class_path)) {
        if (part != "*" && !part.ends_with("/*")) {
            entries.push_back(std::move(part));
            continue;
        }
        const fs::path dir = part == "*" ? fs::path(".") : fs::path(part.substr(0, part.size() - 2));
        std::vector<std::string> jars;
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir, error)) {
            const std::string extension = entry.path().extension().string();
            if ((extension == ".jar" || extension == ".JAR") && entry.is_regular_file(error)) {
                jars.push_back(part == "*" ? entry.path().filename().string() : entry.path().string());
            }
        }
        std::sort(jars.begin(), jars.end());
        entries.insert(entries.end(), jars.begin(), jars.end());
    }
    return entries;
}

bool Failed(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    return true;
}

// new URLClassLoader("velkor-host", urls, ClassLoader.getPlatformClassLoader()).
// Not the system class loader as parent: with an empty class path it reads the
// current folder, and would take a program's classes found there from this
// loader, out of sight of velkor.jar.
jobject NewClassLoader(JNIEnv* env, const std::vector<std::string>& paths) {
    jclass file = env->FindClass("java/io/File");
    jclass uri = env->FindClass("java/net/URI");
    jclass url = env->FindClass("java/net/URL");
    jclass loader = env->FindClass("java/net/URLClassLoader");
    jclass base = env->FindClass("java/lang/ClassLoader");
    if (Failed(env)) return nullptr;
    jmethodID new_file = env->GetMethodID(file, "<init>", "(Ljava/lang/String;)V");
    jmethodID to_uri = env->GetMethodID(file, "toURI", "()Ljava/net/URI;");
    jmethodID to_url = env->GetMethodID(uri, "toURL", "()Ljava/net/URL;");
    jmethodID new_loader =
        env->GetMethodID(loader, "<init>", "(Ljava/lang/String;[Ljava/net/URL;Ljava/lang/ClassLoader;)V");
    jmethodID platform = env->GetStaticMethodID(base, "getPlatformClassLoader", "()Ljava/lang/ClassLoader;");
    if (Failed(env)) return nullptr;
    jobjectArray urls = env->NewObjectArray(static_cast<jsize>(paths.size()), url, nullptr);
    if (Failed(env)) return nullptr;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        jobject f = env->NewObject(file, new_file, env->NewStringUTF(paths[i].c_str()));
        if (Failed(env)) return nullptr;
        jobject u = env->CallObjectMethod(f, to_uri);
        if (Failed(env)) return nullptr;
        jobject l = env->CallObjectMethod(u, to_url);
        if (Failed(env)) return nullptr;
        env->SetObjectArrayElement(urls, static_cast<jsize>(i), l);
    }
    jobject parent = env->CallStaticObjectMethod(base, platform);
    if (Failed(env)) return nullptr;
    jobject made = env->NewObject(loader, new_loader, env->NewStringUTF("velkor-host"), urls, parent);
    return Failed(env) ? nullptr : made;
}

// java.class.path names what a program passes on to a child JVM: make it the
// program's class path. The system class loader was made at start-up from the
// empty one and never reads the property again.
bool ReportClassPath(JNIEnv* env, const std::string& path) {
    jclass system = env->FindClass("java/lang/System");
    if (Failed(env)) return false;
    jmethodID set =
        env->GetStaticMethodID(system, "setProperty", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    if (Failed(env)) return false;
    env->CallStaticObjectMethod(system, set, env->NewStringUTF("java.class.path"), env->NewStringUTF(path.c_str()));
    return !Failed(env);
}

// HostApplication.run(mainClass, args), loaded through the launcher's loader;
// 1 when anything on the way failed.
int RunProgram(JNIEnv* env, jobject loader, const Command& command) {
    jclass loader_class = env->GetObjectClass(loader);
    jmethodID load_class = env->GetMethodID(loader_class, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    if (Failed(env)) return 1;
    auto application =
        static_cast<jclass>(env->CallObjectMethod(loader, load_class, env->NewStringUTF("velkor.host.HostApplication")));
    if (Failed(env)) return 1;
    jmethodID run = env->GetStaticMethodID(application, "run", "(Ljava/lang/String;[Ljava/lang/String;)I");
    if (Failed(env)) return 1;
    jclass string = env->FindClass("java/lang/String");
    jobjectArray args = env->NewObjectArray(static_cast<jsize>(command.args.size()), string, nullptr);
    if (Failed(env)) return 1;
    for (std::size_t i = 0; i < command.args.size(); ++i) {
        env->SetObjectArrayElement(args, static_cast<jsize>(i), env->NewStringUTF(command.args[i].c_str()));
        if (Failed(env)) return 1;
    }
    const jint status = env->CallStaticIntMethod(application, run, env->NewStringUTF(command.main_class.c_str()), args);
    return Failed(env) ? 1 : status;
}

}  // namespace

int main(int argc, char** argv) {
    Command command;
    switch (Parse(argc, argv, command)) {
        case Parsed::kHelp:
            std::fputs(kShortUsage, stdout);
            std::fputs(kHelp, stdout);
            return 0;
        case Parsed::kVersion: std::puts("velkor-host " VELKOR_VERSION); return 0;
        case Parsed::kWrong: std::fputs(kShortUsage, stderr); return 2;
        case Parsed::kRun: break;
    }
    const OwnTree tree = FindOwnTree();
    std::vector<fs::path> missing;
    if (!FindOwnFiles(tree, command, missing)) return 1;
    if (!missing.empty()) {
        ReportMissing(tree, missing);
        return 1;
    }
    // As java: the CLASSPATH variable, else the current folder.
    if (!command.class_path_given) {
        const char* variable = std::getenv("CLASSPATH");
        command.class_path = variable != nullptr && *variable != '\0' ? variable : ".";
    }
    const std::string libjvm = LibJvmPath();
    void* jvm = dlopen(libjvm.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (jvm == nullptr) {
        std::fprintf(stderr, "velkor-host: cannot open %s: %s\n", libjvm.c_str(), dlerror());
        return 1;
    }
    using CreateJavaVM = jint (*)(JavaVM**, void**, void*);
    auto create = reinterpret_cast<CreateJavaVM>(dlsym(jvm, "JNI_CreateJavaVM"));
    if (create == nullptr) {
        std::fprintf(stderr, "velkor-host: %s has no JNI_CreateJavaVM\n", libjvm.c_str());
        return 1;
    }

    // The launcher's own options first: a -J option given later wins. The
    // classes of its loader are in that loader's unnamed module, which JDK 24
    // and later let load native libraries only with native access (JDK 17
    // takes the option silently).
    const std::string library_dir = tree.libraries.string();
    std::vector<std::string> options{"-Dvelkor.library.dir=" + library_dir, "-Djava.library.path=" + library_dir,
                                      "-Dvelkor.host.mainThread=application", "--enable-native-access=ALL-UNNAMED"};
    options.insert(options.end(), command.jvm_options.begin(), command.jvm_options.end());
    std::vector<JavaVMOption> jvm_options;
    for (std::string& option : options) jvm_options.push_back({option.data(), nullptr});
    JavaVMInitArgs init{JNI_VERSION_10, static_cast<jint>(jvm_options.size()), jvm_options.data(), JNI_FALSE};
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    // On this, the process's first thread, as a CAD application does; HotSpot
    // takes its stack size from the process's stack limit.
    if (create(&vm, reinterpret_cast<void**>(&env), &init) != JNI_OK) {
        std::fputs("velkor-host: the Java VM could not be created\n", stderr);
        return 1;
    }

    std::vector<std::string> paths{command.jar, command.host_jar};
    for (std::string& part : ClassPathEntries(command.class_path)) paths.push_back(std::move(part));
    std::string class_path;
    for (const std::string& part : paths) class_path += (class_path.empty() ? "" : ":") + part;
    int status = 1;
    // This thread has no native method's frame: room for every local
    // reference made below (a few per class path entry and argument), which
    // live until the program has ended, or -Xcheck:jni warns.
    const auto room = static_cast<jint>(32 + 4 * paths.size() + command.args.size());
    if (env->PushLocalFrame(room) == JNI_OK) {
        if (jobject loader = NewClassLoader(env, paths); loader != nullptr && ReportClassPath(env, class_path)) {
            status = RunProgram(env, loader, command);
        }
        env->PopLocalFrame(nullptr);
    }
    vm->DestroyJavaVM();
    return status;
}
