#include "tests/native/methods.hpp"

#include <dlfcn.h>

#include <cstring>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "velkor/contract/beams.hpp"
#include "velkor/contract/sections.hpp"

namespace velkor::test {
namespace {

using namespace velkor::contract;

using A = Arg;
using R = Result;

// The C type in which an argument kind crosses JNI. It decides how the argument is passed: a
// jdouble and an object reference travel in different registers on common ABIs, so a wrong mapping
// would hand the export garbage.
template <A K>
using JniOf = std::conditional_t<K == A::Double, jdouble,
              std::conditional_t<K == A::Flag, jboolean,
              std::conditional_t<K == A::Text, jstring, jobject>>>;

// The same mapping for results. Enums, points, records and host objects all come back as a plain
// jobject.
template <R K>
using ResultOf = std::conditional_t<K == R::Void, void,
                 std::conditional_t<K == R::Double, jdouble,
                 std::conditional_t<K == R::String, jstring, jobject>>>;

// Reads the union member that the type T is stored in. It has to mirror the Value overloads below,
// which write these members.
template <class T>
T From(const jvalue& value) {
    // In C++ jstring is a class derived from jobject, so the last branch needs a downcast for
    // texts and leaves other references as they are.
    if constexpr (std::is_same_v<T, jdouble>) return value.d;
    else if constexpr (std::is_same_v<T, jboolean>) return value.z;
    else return static_cast<T>(value.l);
}

template <R Res, A... K, std::size_t... I>
jvalue InvokeWith(void* function, JNIEnv* env, jobject self, const jvalue* args, std::index_sequence<I...>) {
    using Fn = ResultOf<Res> (*)(JNIEnv*, jobject, JniOf<K>...);
    // Nothing checks this cast here. A row that disagrees with the real signature is undefined
    // behaviour, which is why the method table test compares the rows with the generated headers.
    auto fn = reinterpret_cast<Fn>(function);
    jvalue out;
    // Clears the whole union first: a void call leaves it at zero, and the bytes a narrower member
    // does not cover have a known value.
    out.j = 0;
    if constexpr (Res == R::Void) fn(env, self, From<JniOf<K>>(args[I])...);
    else if constexpr (Res == R::Double) out.d = fn(env, self, From<JniOf<K>>(args[I])...);
    else out.l = fn(env, self, From<JniOf<K>>(args[I])...);
    return out;
}

// Has the same signature whatever the kinds are, so its address fits the one function pointer type
// that a row stores.
template <R Res, A... K>
jvalue Invoke(void* function, JNIEnv* env, jobject self, const jvalue* args) {
    // index_sequence_for counts types, while K holds enum values; mapping them through JniOf turns
    // them into types without changing their number.
    return InvokeWith<Res, K...>(function, env, self, args, std::index_sequence_for<JniOf<K>...>{});
}

// Builds a row. The argument list, the result kind and the invoker all come from the same template
// arguments, so the data Prepare reads cannot drift from the call that is made.
template <R Res, A... K>
Method M(const char* cls, const char* method, int slot) {
    return Method{cls, method, slot, {K...}, Res, &Invoke<Res, K...>};
}

// Shorthand for the table, where doubles are by far the commonest argument.
constexpr A D = A::Double;

// Each row gives the Java class and method, the slot it should reach, and the kinds in the order
// Java declares them. A new native method needs a row here, or the comparison with the headers
// fails.
std::vector<Method> MakeMethods() {
    using Manager = IdealizedBeamManager;
    using Beam = IdealizedBeam;
    // Kinds that look alike to JNI still matter: A::Tag, A::OmArg and A::Object are all jobject in
    // the prototype, but Prepare expects different handle calls for them. The header comparison
    // cannot notice one being used for another.
    return {
        M<R::Double>("BeamSectionBar_impl", "w", BeamSectionBar::kW),
        M<R::Double>("BeamSectionBar_impl", "h", BeamSectionBar::kH),
        M<R::Void, D, D>("BeamSectionBar_impl", "edit", BeamSectionBar::kEdit),

        M<R::Double>("BeamSectionBox_impl", "w", BeamSectionBox::kW),
        M<R::Double>("BeamSectionBox_impl", "h", BeamSectionBox::kH),
        M<R::Double>("BeamSectionBox_impl", "ttb", BeamSectionBox::kTtb),
        M<R::Double>("BeamSectionBox_impl", "tss", BeamSectionBox::kTss),
        M<R::Void, D, D, D, D>("BeamSectionBox_impl", "edit", BeamSectionBox::kEdit),

        M<R::Double>("BeamSectionChan_impl", "w", BeamSectionChan::kW),
        M<R::Double>("BeamSectionChan_impl", "h", BeamSectionChan::kH),
        M<R::Double>("BeamSectionChan_impl", "tw", BeamSectionChan::kTw),
        M<R::Double>("BeamSectionChan_impl", "tf", BeamSectionChan::kTf),
        M<R::Void, D, D, D, D>("BeamSectionChan_impl", "edit", BeamSectionChan::kEdit),

        M<R::Double>("BeamSectionHexa_impl", "ws", BeamSectionHexa::kWs),
        M<R::Double>("BeamSectionHexa_impl", "w", BeamSectionHexa::kW),
        M<R::Double>("BeamSectionHexa_impl", "h", BeamSectionHexa::kH),
        M<R::Void, D, D, D>("BeamSectionHexa_impl", "edit", BeamSectionHexa::kEdit),

        M<R::Double>("BeamSectionI_impl", "h", BeamSectionI::kH),
        M<R::Double>("BeamSectionI_impl", "wbf", BeamSectionI::kWbf),
        M<R::Double>("BeamSectionI_impl", "wtf", BeamSectionI::kWtf),
        M<R::Double>("BeamSectionI_impl", "tw", BeamSectionI::kTw),
        M<R::Double>("BeamSectionI_impl", "tbf", BeamSectionI::kTbf),
        M<R::Double>("BeamSectionI_impl", "ttf", BeamSectionI::kTtf),
        M<R::Void, D, D, D, D, D, D>("BeamSectionI_impl", "edit", BeamSectionI::kEdit),

        M<R::Double>("BeamSectionL_impl", "lv", BeamSectionL::kLv),
        M<R::Double>("BeamSectionL_impl", "lh", BeamSectionL::kLh),
        M<R::Double>("BeamSectionL_impl", "th", BeamSectionL::kTh),
        M<R::Double>("BeamSectionL_impl", "tv", BeamSectionL::kTv),
        M<R::Void, D, D, D, D>("BeamSectionL_impl", "edit", BeamSectionL::kEdit),

        M<R::Double>("BeamSectionRod_impl", "r", BeamSectionRod::kR),
        M<R::Void, D>("BeamSectionRod_impl", "edit", BeamSectionRod::kEdit),

        M<R::Double>("BeamSectionT_impl", "w", BeamSectionT::kW),
        M<R::Double>("BeamSectionT_impl", "h", BeamSectionT::kH),
        M<R::Double>("BeamSectionT_impl", "tf", BeamSectionT::kTf),
        M<R::Double>("BeamSectionT_impl", "tw", BeamSectionT::kTw),
        M<R::Void, D, D, D, D>("BeamSectionT_impl", "edit", BeamSectionT::kEdit),

        M<R::Double>("BeamSectionTube_impl", "ro", BeamSectionTube::kRo),
        M<R::Double>("BeamSectionTube_impl", "ri", BeamSectionTube::kRi),
        M<R::Void, D, D>("BeamSectionTube_impl", "edit", BeamSectionTube::kEdit),

        M<R::TagObject>("BeamSectionSketch_impl", "sketch", BeamSectionSketch::kSketch),
        M<R::Void, A::Tag>("BeamSectionSketch_impl", "edit", BeamSectionSketch::kEdit),
        M<R::Point>("BeamSectionSketch_impl", "originBoundingBoxCenterOffset", BeamSectionSketch::kOriginBoundingBoxCenterOffset),

        M<R::String>("IBeamSection_impl", "name", IBeamSection::kName),
        M<R::Enum>("IBeamSection_impl", "type", IBeamSection::kType),

        M<R::Next, A::Object>("IBeamSectionCollection_impl", "_find_next", IBeamSectionCollection::kFindNext),
        M<R::Next, A::Object>("IdealizedBeamCollection_impl", "_find_next", IdealizedBeamCollection::kFindNext),

        M<R::OmObject, A::Text>("IdealizedBeamManager_impl", "getSection", Manager::kGetSection),
        M<R::OmObject, A::Text, D>("IdealizedBeamManager_impl", "addBeamSectionRod", Manager::kAddBeamSectionRod),
        M<R::OmObject, A::Text, D, D, D, D>("IdealizedBeamManager_impl", "addBeamSectionBox", Manager::kAddBeamSectionBox),
        M<R::OmObject, A::Text, D, D, D, D>("IdealizedBeamManager_impl", "addBeamSectionChan", Manager::kAddBeamSectionChan),
        M<R::OmObject, A::Text, D, D, D>("IdealizedBeamManager_impl", "addBeamSectionHexa", Manager::kAddBeamSectionHexa),
        M<R::OmObject, A::Text, D, D, D, D>("IdealizedBeamManager_impl", "addBeamSectionT", Manager::kAddBeamSectionT),
        M<R::OmObject, A::Text, D, D>("IdealizedBeamManager_impl", "addBeamSectionBar", Manager::kAddBeamSectionBar),
        M<R::OmObject, A::Text, D, D, D, D, D, D>("IdealizedBeamManager_impl", "addBeamSectionI", Manager::kAddBeamSectionI),
        M<R::OmObject, A::Text, D, D, D, D>("IdealizedBeamManager_impl", "addBeamSectionL", Manager::kAddBeamSectionL),
        M<R::OmObject, A::Text, D, D>("IdealizedBeamManager_impl", "addBeamSectionTube", Manager::kAddBeamSectionTube),
        M<R::OmObject, A::Text, A::Tag>("IdealizedBeamManager_impl", "addBeamSectionSketch", Manager::kAddBeamSectionSketch),
        M<R::OmObject, A::Tag>("IdealizedBeamManager_impl", "addIdealizedBeam", Manager::kAddIdealizedBeam),
        M<R::OmObject, A::Tag>("IdealizedBeamManager_impl", "getIdealizedBeam", Manager::kGetIdealizedBeam),

        M<R::TagObject>("IdealizedBeam_impl", "material", Beam::kMaterial),
        M<R::Void, A::Tag>("IdealizedBeam_impl", "setMaterial", Beam::kSetMaterial),
        M<R::OmObject>("IdealizedBeam_impl", "section", Beam::kSection),
        M<R::Void, A::OmArg>("IdealizedBeam_impl", "setSection", Beam::kSetSection),
        M<R::TagObject>("IdealizedBeam_impl", "curve", Beam::kCurve),
        M<R::String>("IdealizedBeam_impl", "meshCollectorPrefix", Beam::kMeshCollectorPrefix),
        M<R::Void, A::Text>("IdealizedBeam_impl", "setMeshCollectorPrefix", Beam::kSetMeshCollectorPrefix),
        M<R::Orientation>("IdealizedBeam_impl", "getOrientationByVector", Beam::kGetOrientationByVector),
        M<R::Void, A::Vector, A::Enum, A::Flag, A::Flag>("IdealizedBeam_impl", "setOrientationByVector", Beam::kSetOrientationByVector),
        M<R::Point>("IdealizedBeam_impl", "offsetStart", Beam::kOffsetStart),
        M<R::Void, A::Point>("IdealizedBeam_impl", "setOffsetStart", Beam::kSetOffsetStart),
        M<R::Point>("IdealizedBeam_impl", "offsetEnd", Beam::kOffsetEnd),
        M<R::Void, A::Point>("IdealizedBeam_impl", "setOffsetEnd", Beam::kSetOffsetEnd),
        M<R::Double>("IdealizedBeam_impl", "xoffsetStart", Beam::kXoffsetStart),
        M<R::Void, D>("IdealizedBeam_impl", "setXOffsetStart", Beam::kSetXOffsetStart),
        M<R::Double>("IdealizedBeam_impl", "xoffsetEnd", Beam::kXoffsetEnd),
        M<R::Void, D>("IdealizedBeam_impl", "setXOffsetEnd", Beam::kSetXOffsetEnd),
    };
}

// Copies the bits instead of converting the number, the way to get a NaN with a chosen payload.
double FromBits(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Distinct per position, so that a swap shows; NaN payloads, signed zero and
// infinities so that any conversion shows.
const double kDoubles[] = {-0.0, FromBits(0x7ff80000deadbeefULL), -1.0 / 0.0,
                           1.25e300, 4.9e-324, FromBits(0xfff0000000000001ULL)};

// Zeroes the union before storing, as do the overloads below, so that no byte of an argument is
// left indeterminate.
jvalue Value(double d) {
    jvalue v;
    v.j = 0;
    v.d = d;
    return v;
}

// A reference may be narrower than the union; the zeroing covers the rest.
jvalue Value(jobject l) {
    jvalue v;
    v.j = 0;
    v.l = l;
    return v;
}

// A jboolean fills one byte of eight. The stored value is kept as given, so a 5 stays 5 and is not
// normalised on the way in.
jvalue Value(jboolean z) {
    jvalue v;
    v.j = 0;
    v.z = z;
    return v;
}

// The separator goes in front of a part once there is text, so one part gets none and no parts
// give an empty string.
std::string Join(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

// The two vectors must be different objects, since inserting a vector's own range into itself is
// undefined.
void Append(std::vector<std::string>& to, const std::vector<std::string>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

// The trace of building a Java object from doubles: find the class, construct it, then store each
// field with an exception check after it. The "new" label uses the name after the last slash, so
// velkor/Point2d is shown as "new Point2d".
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

// JNI writes an underscore inside a name as "_1", because a bare one separates the parts of the
// export: _find_next becomes _1find_1next. The other JNI escapes are not produced, so names must
// consist of ASCII letters, digits and underscores.
std::string Mangle(const std::string& name) {
    std::string out;
    for (char c : name) out += c == '_' ? std::string("_1") : std::string(1, c);
    return out;
}

// The w method of BeamSectionBar_impl gives Java_velkor_cadcaeprep_BeamSectionBar_1impl_w. This is
// the short form without a signature suffix, so it cannot tell overloaded natives apart.
std::string Method::Export() const {
    return "Java_velkor_cadcaeprep_" + Mangle(cls) + "_" + Mangle(method);
}

// Cuts the last five characters without looking at them, so cls has to end in _impl.
// BeamSectionBar_impl gives BeamSectionBar, the name the recorder files slots under.
std::string Method::Iface() const {
    std::string name = cls;
    return name.substr(0, name.size() - std::string("_impl").size());
}

jvalue Method::Call(JNIEnv* env, jobject self, const jvalue* values) const {
    void* function = dlsym(RTLD_DEFAULT, Export().c_str());
    if (function == nullptr) throw std::runtime_error("not exported: " + Export());
    return invoke(function, env, self, values);
}

// Built on the first call and kept until exit, so references to rows, such as those Find returns,
// stay valid.
const std::vector<Method>& Methods() {
    static const std::vector<Method> methods = MakeMethods();
    return methods;
}

// Both names must match exactly, since names such as w and edit recur across classes. An unknown
// pair throws, so callers need not test the result.
const Method& Find(const std::string& cls, const std::string& method) {
    for (const Method& m : Methods())
        if (m.cls == cls && m.method == method) return m;
    throw std::runtime_error("no such method " + cls + "." + method);
}

// The order in which a successful call should act: convert the arguments, look up the interface,
// fetch handles, call the slot, convert its outputs, then free the texts.
std::vector<std::string> Expectation::Success() const {
    std::vector<std::string> lines = before_lookup;
    lines.push_back("<lookup>");
    Append(lines, handles);
    lines.push_back(slot);
    Append(lines, outputs);
    Append(lines, last);
    return lines;
}

// For a slot that reports a status: no output is converted, and the exception is raised while the
// texts are still held. They must be freed all the same.
std::vector<std::string> Expectation::Failure(int status) const {
    std::vector<std::string> lines = before_lookup;
    lines.push_back("<lookup>");
    Append(lines, handles);
    lines.push_back(slot);
    lines.push_back("ThrowVelkException(" + std::to_string(status) + ")");
    Append(lines, last);
    return lines;
}

// Differs from Failure in its last two steps: here the texts are freed first and the exception
// follows.
std::vector<std::string> Expectation::Raised(int code) const {
    std::vector<std::string> lines = before_lookup;
    lines.push_back("<lookup>");
    Append(lines, handles);
    lines.push_back(slot);
    Append(lines, last);
    lines.push_back("ThrowVelkException(" + std::to_string(code) + ")");
    return lines;
}

// Walks the arguments once and builds three things in step: the values to pass, the slot's
// argument list as the recorder prints it, and the calls expected around the slot. It also changes
// the recorder, setting fields on argument objects and scripting the slot's outputs.
Expectation Prepare(const Method& m) {
    Expectation e;
    e.before_lookup.push_back("StartCall");
    std::vector<std::string> slot_args;
    // Manager methods identify the receiver by its tag, the rest by its object pointer; the handle
    // line added after the loop has to agree.
    slot_args.push_back(m.Manager() ? "tag(self)" : "om(self)");
    std::vector<std::string> arg_handles;
    int doubles = 0;
    int flags = 0;
    for (std::size_t i = 0; i < m.args.size(); ++i) {
        // Names count from one over all arguments, so a text followed by a tag gives a1 and a2.
        std::string name = std::string("a").append(std::to_string(i + 1));
        switch (m.args[i]) {
            case Arg::Double: {
                // Indexed by the doubles seen so far, not by argument position. A row can take at
                // most six, the length of kDoubles; edit on BeamSectionI uses them all.
                double d = kDoubles[doubles++];
                e.args.push_back(Value(d));
                slot_args.push_back(rec::ShowDouble(d));
                break;
            }
            case Arg::Text:
                e.args.push_back(Value(rec::Obj(name)));
                // Texts are converted before the interface is looked up and released at the very
                // end, so each adds a line to both ends of the trace.
                e.before_lookup.push_back("ToText(" + name + ")");
                slot_args.push_back("text(" + name + ")");
                e.last.push_back("FreeText(text(" + name + "))");
                break;
            case Arg::Tag:
                e.args.push_back(Value(rec::Obj(name)));
                // Kept apart from before_lookup because handles are fetched after the lookup,
                // whatever the argument's position.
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
                // A point reads x and y only; a vector also reads z, where the negative zero would
                // show a lost sign.
                int n = m.args[i] == Arg::Point ? 2 : 3;
                std::vector<std::string> run;
                for (int f = 0; f < n; ++f) {
                    rec::Of(record).doubles[fields[f]] = values[f];
                    e.before_lookup.push_back("GetDoubleStructElem(" + name + ", " + fields[f] + ")");
                    e.before_lookup.push_back("ExceptionCheck");
                    run.push_back(rec::ShowDouble(values[f]));
                }
                // The fields form one braced argument, because the slot receives the record as a
                // whole and not as separate doubles.
                slot_args.push_back("{" + Join(run) + "}");
                break;
            }
            case Arg::Enum:
                e.args.push_back(Value(rec::Obj(name)));
                // Negative, so that a conversion through an unsigned or narrower type would show.
                rec::Of(rec::Obj(name)).enum_value = -4;
                e.before_lookup.push_back("GetEnumValue(" + name + ")");
                slot_args.push_back("-4");
                break;
            case Arg::Flag: {
                // A true that is not 1 must still reach the host as 1.
                jboolean z = flags++ % 2 == 0 ? 5 : 0;
                e.args.push_back(Value(z));
                // The first flag goes in as 5 and is expected as 1, the second as 0. With two
                // flags in a row, a swap would show as well.
                slot_args.push_back(z ? "1" : "0");
                break;
            }
            case Arg::Object:
                // Adds nothing to the trace or to the slot's arguments: the object is passed in,
                // but no use of it is expected.
                e.args.push_back(Value(rec::Obj(name)));
                break;
        }
    }
    Append(e.handles, arg_handles);
    // The receiver's handle comes after those of the arguments: setSection fetches a1 first, then
    // self.
    e.handles.push_back(m.Manager() ? "GetTagOfObject(self)" : "GetOMTaggedObjectOfObject(self)");

    // Scripted under the interface name and slot number, the pair that also begins the expected
    // slot line.
    rec::SlotScript& script = rec::Slot(m.Iface(), m.slot);
    switch (m.result) {
        case Result::Void:
        case Result::Next: break;
        case Result::Double: {
            // A NaN with sign and payload set. NaN never equals itself, so the expectation is kept
            // as the text of its bits.
            double d = FromBits(0xfff80000c0ffee00ULL);
            script.outputs = {d};
            slot_args.push_back("out");
            e.result = Bits(d);
            break;
        }
        case Result::TagObject:
            // The slot hands back a bare tag, which has to be resolved through the receiver's
            // protocol object to become a Java object.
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
            // The text the slot hands out is freed by the caller, and only after the Java string
            // has been made from it.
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
            // Two scripted values but a single "out", since the slot fills one struct through one
            // pointer.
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
            // Six scripted values reach four pointers: the vector takes three of them, the axis
            // and the two flags one each.
            slot_args.insert(slot_args.end(), {"out", "out", "out", "out"});
            e.outputs = {"FindClass(" + record + ")", "GetMethodID(" + record + ", <init>, ()V)",
                         "NewObject(" + record + ", <init>()V)"};
            // The inner vector is complete before its field in the outer record is looked up, so
            // its lines sit between the two.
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
    // For the w method of BeamSectionBar this gives BeamSectionBar[1](om(self), out).
    e.slot = m.Iface() + "[" + std::to_string(m.slot) + "](" + Join(slot_args) + ")";
    return e;
}

// Reduces each interface lookup to the one "<lookup>" line that Expectation uses, so expectations
// need not spell out how an interface is obtained.
std::vector<std::string> FoldLookups(const std::vector<std::string>& trace) {
    std::vector<std::string> folded;
    for (std::size_t i = 0; i < trace.size(); ++i) {
        const std::string& line = trace[i];
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        if (line.rfind("GetJournalledInterface(", 0) == 0) {
            folded.push_back("<lookup>");
            // Slot 0 and the check follow a lookup that found an object.
            if (i + 1 < trace.size() && trace[i + 1].find("[0]") != std::string::npos) ++i;
            // Tested after the slot 0 line has been skipped, as it comes behind it. Each follower
            // is optional, so a lookup that found nothing folds to the same single line.
            if (i + 1 < trace.size() && trace[i + 1].rfind("CheckUniqueID(", 0) == 0) ++i;
            continue;
        }
        folded.push_back(line);
    }
    return folded;
}

// With cached set, the interface is expected to be at hand already, so the lookup line goes and
// the rest keeps its order. The list is taken by value, which leaves the caller's copy usable for
// both cases.
std::vector<std::string> Expected(std::vector<std::string> lines, bool cached) {
    if (cached) std::erase(lines, std::string("<lookup>"));
    return lines;
}

// Compares what == cannot: -0.0 gives 0x8000000000000000 while 0.0 gives all zeros, and NaNs
// differ by payload. The text takes 18 characters and its terminator, within the 24 of the buffer.
std::string Bits(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "0x%016llx", static_cast<unsigned long long>(bits));
    return buffer;
}

// Meant for double results, whatever the row: it reads the d member without knowing which one was
// written.
std::string Bits(jvalue value) { return Bits(value.d); }

}  // namespace velkor::test
