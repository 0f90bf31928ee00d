#include "tests/native/methods.hpp"

#include <dlfcn.h>

#include <cstring>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace velkor::test {
namespace {

using A = Arg;
using R = Result;

template <A K>
using JniOf = std::conditional_t<K == A::Double, jdouble,
              std::conditional_t<K == A::Flag, jboolean,
              std::conditional_t<K == A::Text, jstring, jobject>>>;

template <R K>
using ResultOf = std::conditional_t<K == R::Void, void,
                 std::conditional_t<K == R::Double, jdouble,
                 std::conditional_t<K == R::String, jstring, jobject>>>;

template <class T>
T From(const jvalue& value) {
    if constexpr (std::is_same_v<T, jdouble>) return value.d;
    else if constexpr (std::is_same_v<T, jboolean>) return value.z;
    else return static_cast<T>(value.l);
}

template <R Res, A... K, std::size_t... I>
jvalue InvokeWith(void* function, JNIEnv* env, jobject self, const jvalue* args, std::index_sequence<I...>) {
    using Fn = ResultOf<Res> (*)(JNIEnv*, jobject, JniOf<K>...);
    auto fn = reinterpret_cast<Fn>(function);
    jvalue out;
    out.j = 0;
    if constexpr (Res == R::Void) fn(env, self, From<JniOf<K>>(args[I])...);
    else if constexpr (Res == R::Double) out.d = fn(env, self, From<JniOf<K>>(args[I])...);
    else out.l = fn(env, self, From<JniOf<K>>(args[I])...);
    return out;
}

template <R Res, A... K>
jvalue Invoke(void* function, JNIEnv* env, jobject self, const jvalue* args) {
    return InvokeWith<Res, K...>(function, env, self, args, std::index_sequence_for<JniOf<K>...>{});
}

template <R Res, A... K>
Method M(const char* cls, const char* method, int slot) {
    return Method{cls, method, slot, {K...}, Res, &Invoke<Res, K...>};
}

constexpr A D = A::Double;

std::vector<Method> MakeMethods() {
    return {
        M<R::Double>("BeamSectionBar_impl", "w", 1),
        M<R::Double>("BeamSectionBar_impl", "h", 2),
        M<R::Void, D, D>("BeamSectionBar_impl", "edit", 3),

        M<R::Double>("BeamSectionBox_impl", "w", 1),
        M<R::Double>("BeamSectionBox_impl", "h", 2),
        M<R::Double>("BeamSectionBox_impl", "ttb", 3),
        M<R::Double>("BeamSectionBox_impl", "tss", 4),
        M<R::Void, D, D, D, D>("BeamSectionBox_impl", "edit", 5),

        M<R::Double>("BeamSectionChan_impl", "w", 1),
        M<R::Double>("BeamSectionChan_impl", "h", 2),
        M<R::Double>("BeamSectionChan_impl", "tw", 3),
        M<R::Double>("BeamSectionChan_impl", "tf", 4),
        M<R::Void, D, D, D, D>("BeamSectionChan_impl", "edit", 5),

        M<R::Double>("BeamSectionHexa_impl", "ws", 1),
        M<R::Double>("BeamSectionHexa_impl", "w", 2),
        M<R::Double>("BeamSectionHexa_impl", "h", 3),
        M<R::Void, D, D, D>("BeamSectionHexa_impl", "edit", 4),

        M<R::Double>("BeamSectionI_impl", "h", 1),
        M<R::Double>("BeamSectionI_impl", "wbf", 2),
        M<R::Double>("BeamSectionI_impl", "wtf", 3),
        M<R::Double>("BeamSectionI_impl", "tw", 4),
        M<R::Double>("BeamSectionI_impl", "tbf", 5),
        M<R::Double>("BeamSectionI_impl", "ttf", 6),
        M<R::Void, D, D, D, D, D, D>("BeamSectionI_impl", "edit", 7),

        M<R::Double>("BeamSectionL_impl", "lv", 1),
        M<R::Double>("BeamSectionL_impl", "lh", 2),
        M<R::Double>("BeamSectionL_impl", "th", 3),
        M<R::Double>("BeamSectionL_impl", "tv", 4),
        M<R::Void, D, D, D, D>("BeamSectionL_impl", "edit", 5),

        M<R::Double>("BeamSectionRod_impl", "r", 1),
        M<R::Void, D>("BeamSectionRod_impl", "edit", 2),

        M<R::Double>("BeamSectionT_impl", "w", 1),
        M<R::Double>("BeamSectionT_impl", "h", 2),
        M<R::Double>("BeamSectionT_impl", "tf", 3),
        M<R::Double>("BeamSectionT_impl", "tw", 4),
        M<R::Void, D, D, D, D>("BeamSectionT_impl", "edit", 5),

        M<R::Double>("BeamSectionTube_impl", "ro", 1),
        M<R::Double>("BeamSectionTube_impl", "ri", 2),
        M<R::Void, D, D>("BeamSectionTube_impl", "edit", 3),

        M<R::TagObject>("BeamSectionSketch_impl", "sketch", 1),
        M<R::Void, A::Tag>("BeamSectionSketch_impl", "edit", 2),
        M<R::Point>("BeamSectionSketch_impl", "originBoundingBoxCenterOffset", 3),

        M<R::String>("IBeamSection_impl", "name", 1),
        M<R::Enum>("IBeamSection_impl", "type", 2),

        M<R::Next, A::Object>("IBeamSectionCollection_impl", "_find_next", 1),
        M<R::Next, A::Object>("IdealizedBeamCollection_impl", "_find_next", 1),

        M<R::OmObject, A::Text>("IdealizedBeamManager_impl", "getSection", 1),
        M<R::OmObject, A::Text, D>("IdealizedBeamManager_impl", "addBeamSectionRod", 2),
        M<R::OmObject, A::Text, D, D, D, D>("IdealizedBeamManager_impl", "addBeamSectionBox", 3),
        M<R::OmObject, A::Text, D, D, D, D>("IdealizedBeamManager_impl", "addBeamSectionChan", 4),
        M<R::OmObject, A::Text, D, D, D>("IdealizedBeamManager_impl", "addBeamSectionHexa", 5),
        M<R::OmObject, A::Text, D, D, D, D>("IdealizedBeamManager_impl", "addBeamSectionT", 6),
        M<R::OmObject, A::Text, D, D>("IdealizedBeamManager_impl", "addBeamSectionBar", 7),
        M<R::OmObject, A::Text, D, D, D, D, D, D>("IdealizedBeamManager_impl", "addBeamSectionI", 8),
        M<R::OmObject, A::Text, D, D, D, D>("IdealizedBeamManager_impl", "addBeamSectionL", 9),
        M<R::OmObject, A::Text, D, D>("IdealizedBeamManager_impl", "addBeamSectionTube", 10),
        M<R::OmObject, A::Text, A::Tag>("IdealizedBeamManager_impl", "addBeamSectionSketch", 11),
        M<R::OmObject, A::Tag>("IdealizedBeamManager_impl", "addIdealizedBeam", 12),
        M<R::OmObject, A::Tag>("IdealizedBeamManager_impl", "getIdealizedBeam", 13),

        M<R::TagObject>("IdealizedBeam_impl", "material", 1),
        M<R::Void, A::Tag>("IdealizedBeam_impl", "setMaterial", 2),
        M<R::OmObject>("IdealizedBeam_impl", "section", 3),
        M<R::Void, A::OmArg>("IdealizedBeam_impl", "setSection", 4),
        M<R::TagObject>("IdealizedBeam_impl", "curve", 5),
        M<R::String>("IdealizedBeam_impl", "meshCollectorPrefix", 6),
        M<R::Void, A::Text>("IdealizedBeam_impl", "setMeshCollectorPrefix", 7),
        M<R::Orientation>("IdealizedBeam_impl", "getOrientationByVector", 8),
        M<R::Void, A::Vector, A::Enum, A::Flag, A::Flag>("IdealizedBeam_impl", "setOrientationByVector", 9),
        M<R::Point>("IdealizedBeam_impl", "offsetStart", 10),
        M<R::Void, A::Point>("IdealizedBeam_impl", "setOffsetStart", 11),
        M<R::Point>("IdealizedBeam_impl", "offsetEnd", 12),
        M<R::Void, A::Point>("IdealizedBeam_impl", "setOffsetEnd", 13),
        M<R::Double>("IdealizedBeam_impl", "xoffsetStart", 14),
        M<R::Void, D>("IdealizedBeam_impl", "setXOffsetStart", 15),
        M<R::Double>("IdealizedBeam_impl", "xoffsetEnd", 16),
        M<R::Void, D>("IdealizedBeam_impl", "setXOffsetEnd", 17),
    };
}

double FromBits(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Distinct per position, so that a swap shows; NaN payloads, signed zero and
// infinities so that any conversion shows.
const double kDoubles[] = {-0.0, FromBits(0x7ff80000deadbeefULL), -1.0 / 0.0,
                           1.25e300, 4.9e-324, FromBits(0xfff0000000000001ULL)};

jvalue Value(double d) {
    jvalue v;
    v.j = 0;
    v.d = d;
    return v;
}

jvalue Value(jobject l) {
    jvalue v;
    v.j = 0;
    v.l = l;
    return v;
}

jvalue Value(jboolean z) {
    jvalue v;
    v.j = 0;
    v.z = z;
    return v;
}

std::string Join(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

std::vector<std::string> NewRecord(const std::string& path, const std::vector<std::pair<std::string, double>>& fields) {
    std::string short_name = path.substr(path.rfind('/') + 1);
    std::vector<std::string> lines = {"FindClass(" + path + ")", "GetMethodID(" + path + ", <init>, ()V)",
                                      "NewObject(" + path + ", <init>()V)"};
    for (const auto& [field, value] : fields) {
        lines.push_back("SetDoubleStructElem(new " + short_name + ", " + field + ", " + rec::ShowDouble(value) + ")");
        lines.push_back("ExceptionCheck");
    }
    return lines;
}

}  // namespace

std::string Mangle(const std::string& name) {
    std::string out;
    for (char c : name) out += c == '_' ? std::string("_1") : std::string(1, c);
    return out;
}

std::string Method::Export() const {
    return "Java_velkor_cadcaeprep_" + Mangle(cls) + "_" + Mangle(method);
}

std::string Method::Iface() const {
    std::string name = cls;
    return name.substr(0, name.size() - std::string("_impl").size());
}

jvalue Method::Call(JNIEnv* env, jobject self, const jvalue* args) const {
    void* function = dlsym(RTLD_DEFAULT, Export().c_str());
    if (function == nullptr) throw std::runtime_error("not exported: " + Export());
    return invoke(function, env, self, args);
}

const std::vector<Method>& Methods() {
    static const std::vector<Method> methods = MakeMethods();
    return methods;
}

const Method& Find(const std::string& cls, const std::string& method) {
    for (const Method& m : Methods())
        if (m.cls == cls && m.method == method) return m;
    throw std::runtime_error("no such method " + cls + "." + method);
}

std::vector<std::string> Expectation::Success() const {
    std::vector<std::string> lines = before_lookup;
    lines.push_back("<lookup>");
    Append(lines, handles);
    lines.push_back(slot);
    Append(lines, outputs);
    Append(lines, last);
    return lines;
}

std::vector<std::string> Expectation::Failure(int status) const {
    std::vector<std::string> lines = before_lookup;
    lines.push_back("<lookup>");
    Append(lines, handles);
    lines.push_back(slot);
    lines.push_back("ThrowVelkException(" + std::to_string(status) + ")");
    Append(lines, last);
    return lines;
}

std::vector<std::string> Expectation::Raised(int code) const {
    std::vector<std::string> lines = before_lookup;
    lines.push_back("<lookup>");
    Append(lines, handles);
    lines.push_back(slot);
    Append(lines, last);
    lines.push_back("ThrowVelkException(" + std::to_string(code) + ")");
    return lines;
}

Expectation Prepare(const Method& m) {
    Expectation e;
    e.before_lookup.push_back("StartCall");
    std::vector<std::string> slot_args;
    slot_args.push_back(m.Manager() ? "tag(self)" : "om(self)");
    std::vector<std::string> arg_handles;
    int doubles = 0;
    int flags = 0;
    for (std::size_t i = 0; i < m.args.size(); ++i) {
        std::string name = std::string("a").append(std::to_string(i + 1));
        switch (m.args[i]) {
            case Arg::Double: {
                double d = kDoubles[doubles++];
                e.args.push_back(Value(d));
                slot_args.push_back(rec::ShowDouble(d));
                break;
            }
            case Arg::Text:
                e.args.push_back(Value(rec::Obj(name)));
                e.before_lookup.push_back("ToText(" + name + ")");
                slot_args.push_back("text(" + name + ")");
                e.last.push_back("FreeText(text(" + name + "))");
                break;
            case Arg::Tag:
                e.args.push_back(Value(rec::Obj(name)));
                arg_handles.push_back("GetTagOfObject(" + name + ")");
                slot_args.push_back("tag(" + name + ")");
                break;
            case Arg::OmArg:
                e.args.push_back(Value(rec::Obj(name)));
                arg_handles.push_back("GetOMTaggedObjectOfObject(" + name + ")");
                slot_args.push_back("om(" + name + ")");
                break;
            case Arg::Point:
            case Arg::Vector: {
                jobject record = rec::Obj(name);
                e.args.push_back(Value(record));
                const char* fields[] = {"x", "y", "z"};
                const double values[] = {1.5, FromBits(0x7ff8000000000123ULL), -0.0};
                int n = m.args[i] == Arg::Point ? 2 : 3;
                std::vector<std::string> run;
                for (int f = 0; f < n; ++f) {
                    rec::Of(record).doubles[fields[f]] = values[f];
                    e.before_lookup.push_back("GetDoubleStructElem(" + name + ", " + fields[f] + ")");
                    e.before_lookup.push_back("ExceptionCheck");
                    run.push_back(rec::ShowDouble(values[f]));
                }
                slot_args.push_back("{" + Join(run) + "}");
                break;
            }
            case Arg::Enum:
                e.args.push_back(Value(rec::Obj(name)));
                rec::Of(rec::Obj(name)).enum_value = -4;
                e.before_lookup.push_back("GetEnumValue(" + name + ")");
                slot_args.push_back("-4");
                break;
            case Arg::Flag: {
                // A true that is not 1 must still reach the host as 1.
                jboolean z = flags++ % 2 == 0 ? 5 : 0;
                e.args.push_back(Value(z));
                slot_args.push_back(z ? "1" : "0");
                break;
            }
            case Arg::Object:
                e.args.push_back(Value(rec::Obj(name)));
                break;
        }
    }
    Append(e.handles, arg_handles);
    e.handles.push_back(m.Manager() ? "GetTagOfObject(self)" : "GetOMTaggedObjectOfObject(self)");

    rec::SlotScript& script = rec::Slot(m.Iface(), m.slot);
    switch (m.result) {
        case Result::Void:
        case Result::Next: break;
        case Result::Double: {
            double d = FromBits(0xfff80000c0ffee00ULL);
            script.outputs = {d};
            slot_args.push_back("out");
            e.result = Bits(d);
            break;
        }
        case Result::TagObject:
            script.outputs = {std::uint32_t{7}};
            slot_args.push_back("out");
            e.outputs = {"GetRemotingProtocol(self)", "GetObjectOfTag(protocol(self), 7)", "ExceptionCheck"};
            e.result = "java(7)";
            break;
        case Result::OmObject:
            script.outputs = {rec::Om("om(result)")};
            slot_args.push_back("out");
            e.outputs = {"GetRemotingProtocol(self)", "GetObjectOfOMTaggedObject(protocol(self), om(result))",
                         "ExceptionCheck"};
            e.result = "java(om(result))";
            break;
        case Result::String:
            script.outputs = {std::string("host text")};
            slot_args.push_back("out");
            e.outputs = {"ToString(host text)", "FreeText(host text)"};
            e.result = "string(host text)";
            break;
        case Result::Enum:
            script.outputs = {std::int32_t{-3}};
            slot_args.push_back("out");
            e.outputs = {"ToEnum(velkor/cadcaeprep/IBeamSection$Sectiontype, -3)"};
            e.result = "IBeamSection$Sectiontype(-3)";
            break;
        case Result::Point:
            script.outputs = {0.5, -0.0};
            slot_args.push_back("out");
            e.outputs = NewRecord("velkor/Point2d", {{"x", 0.5}, {"y", -0.0}});
            e.result = "new Point2d";
            break;
        case Result::Orientation: {
            const std::string record = "velkor/cadcaeprep/IdealizedBeam$OrientationByVectorData";
            const std::string axis = "velkor/cadcaeprep/OrientationByVector$OrientAxis";
            script.outputs = {1.0, -0.0, FromBits(0x7ff8000000000042ULL), std::int32_t{2}, (unsigned char)1,
                              (unsigned char)0};
            slot_args.insert(slot_args.end(), {"out", "out", "out", "out"});
            e.outputs = {"FindClass(" + record + ")", "GetMethodID(" + record + ", <init>, ()V)",
                         "NewObject(" + record + ", <init>()V)"};
            Append(e.outputs, NewRecord("velkor/Vector3d",
                                        {{"x", 1.0}, {"y", -0.0}, {"z", FromBits(0x7ff8000000000042ULL)}}));
            Append(e.outputs, {"GetFieldID(" + record + ", orientvect, Lvelkor/Vector3d;)",
                               "SetObjectField(new IdealizedBeam$OrientationByVectorData, orientvect, new Vector3d)",
                               "ToEnum(" + axis + ", 2)",
                               "GetFieldID(" + record + ", orientaxis, L" + axis + ";)",
                               "SetObjectField(new IdealizedBeam$OrientationByVectorData, orientaxis, "
                               "OrientationByVector$OrientAxis(2))",
                               "GetFieldID(" + record + ", flipy, Z)",
                               "SetBooleanField(new IdealizedBeam$OrientationByVectorData, flipy, 1)",
                               "GetFieldID(" + record + ", flipz, Z)",
                               "SetBooleanField(new IdealizedBeam$OrientationByVectorData, flipz, 0)"});
            e.result = "new IdealizedBeam$OrientationByVectorData";
            break;
        }
    }
    e.slot = m.Iface() + "[" + std::to_string(m.slot) + "](" + Join(slot_args) + ")";
    return e;
}

std::vector<std::string> FoldLookups(const std::vector<std::string>& trace) {
    std::vector<std::string> folded;
    for (std::size_t i = 0; i < trace.size(); ++i) {
        const std::string& line = trace[i];
        if (line.rfind("GetJournalledInterface(", 0) == 0) {
            folded.push_back("<lookup>");
            // Slot 0 and the check follow a lookup that found an object.
            if (i + 1 < trace.size() && trace[i + 1].find("[0]") != std::string::npos) ++i;
            if (i + 1 < trace.size() && trace[i + 1].rfind("CheckUniqueID(", 0) == 0) ++i;
            continue;
        }
        folded.push_back(line);
    }
    return folded;
}

std::vector<std::string> Expected(std::vector<std::string> lines, bool cached) {
    if (cached) std::erase(lines, std::string("<lookup>"));
    return lines;
}

std::string Bits(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "0x%016llx", static_cast<unsigned long long>(bits));
    return buffer;
}

std::string Bits(jvalue value) { return Bits(value.d); }

}  // namespace velkor::test
