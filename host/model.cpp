/*
 * Validates, stores and looks up the modelling objects and words the refusals for input that does
 * not fit. Add methods run their checks first, then hand a finished object to Insert, which gives
 * it the next tag and puts it in by_tag_; that vector owns it, while the name map, the curve map
 * and the section and beam lists hold plain pointers. Edit and Set methods take an object already
 * resolved by the caller, check the new value and only then assign it. Later geometry steps rely,
 * without checking again, on what the Add methods established.
 */
#include "host/model.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "host/null_argument.hpp"
#include "host/status.hpp"

namespace velkor::host {
namespace {

// The shortest text that reads back as the same double, so 0.1 comes out as 0.1 and not with 17
// digits. No double needs more than 24 characters in this form, so the buffer suffices and the
// error code can be ignored.
std::string Num(double value) {
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    (void)error;
    return std::string(text, end);
}

// Texts that start with a literal are built by appending to it: a literal put
// in front of a temporary string makes GCC 12 at -O3 warn, falsely, that the
// copy may overlap (-Wrestrict).
std::string Named(const std::u16string& name) {
    std::string text = "'";
    text += ToUtf8(name);
    text += '\'';
    return text;
}

std::string TagText(unsigned tag) {
    std::string text = "#";
    text += std::to_string(tag);
    return text;
}

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::kManager: return "the idealized beam manager";
        case Kind::kSectionCollection: return "the section collection";
        case Kind::kBeamCollection: return "the beam collection";
        case Kind::kCurve: return "a curve";
        case Kind::kMaterial: return "a material";
        case Kind::kSketch: return "a sketch";
        case Kind::kBeam: return "an idealized beam";
        default: return "a beam section";
    }
}

bool Finite(std::span<const double> values) {
    for (double v : values) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

}  // namespace

// The table is indexed by the enum value, so its rows must stay in the order of Shape. The order
// within a row matters as much: CheckDims and the tables in FitsOf pick dimensions by position.
const ShapeInfo& InfoOf(Shape shape) {
    static const ShapeInfo kInfo[kShapeCount] = {
        {"bar", {"w", "h"}},
        {"box", {"w", "h", "ttb", "tss"}},
        {"channel", {"w", "h", "tw", "tf"}},
        {"hexagon", {"ws", "w", "h"}},
        {"I", {"h", "wbf", "wtf", "tw", "tbf", "ttf"}},
        {"L", {"lv", "lh", "th", "tv"}},
        {"rod", {"r"}},
        {"sketch", {}},
        {"T", {"w", "h", "tf", "tw"}},
        {"tube", {"ro", "ri"}},
    };
    return kInfo[static_cast<int>(shape)];
}

int Object::KindCode() const {
    if (kind == Kind::kSectionBase) {
        return static_cast<int>(Kind::kSectionBase) + static_cast<int>(static_cast<const Section*>(this)->shape);
    }
    return static_cast<int>(kind);
}

namespace {

constexpr unsigned kFirstTag = 100;

}  // namespace

Model::Model() {
    // Creates 100 empty slots, so that the fixed tags can be written by index, which is valid only
    // while each is below kFirstTag. A slot left empty makes Find return null, as for a tag past
    // the end.
    by_tag_.resize(kFirstTag);
    const std::pair<Kind, unsigned> fixed[] = {{Kind::kManager, kManagerTag},
                                               {Kind::kSectionCollection, kSectionCollectionTag},
                                               {Kind::kBeamCollection, kBeamCollectionTag}};
    for (auto [kind, tag] : fixed) {
        auto object = std::make_unique<Object>();
        object->kind = kind;
        object->tag = tag;
        by_tag_[tag] = std::move(object);
    }
}

template <class T>
T* Model::Insert(std::unique_ptr<T> object) {
    // The size before the push is the index the object is about to take, which keeps tag and index
    // equal, as Find requires. Growth of the vector moves the owning pointers and not the objects,
    // so the raw pointer stays valid.
    object->tag = static_cast<unsigned>(by_tag_.size());
    T* raw = object.get();
    by_tag_.push_back(std::move(object));
    return raw;
}

// Tag 100 travels as (100 << 4) | 0xA = 0x64A, which Find turns back into slot 100, giving #100. A
// value that resolves to nothing is printed as a pointer with a question mark and is not
// dereferenced.
std::string Model::Describe(const void* om) const {
    if (om == nullptr) return "null";
    const Object* object = Find(om);
    if (object == nullptr) {
        char text[32];
        std::snprintf(text, sizeof text, "%p?", om);
        return text;
    }
    return TagText(object->tag);
}

int Model::CheckManager(unsigned tag) const {
    if (tag == kManagerTag) return 0;
    return status::Refuse(status::kUnknownHandle, "tag " + std::to_string(tag) + " is not the idealized beam manager");
}

namespace {

// As Java's Character.isWhitespace: a name of only these is refused like an
// empty one, since no one can tell it from another such name in a list.
bool IsWhitespace(char16_t unit) {
    switch (unit) {
        case u' ': case u'\t': case u'\n': case u'\v': case u'\f': case u'\r':
        case 0x1C: case 0x1D: case 0x1E: case 0x1F:
        case 0x1680: case 0x2028: case 0x2029: case 0x205F: case 0x3000:
            return true;
        default:
            return (unit >= 0x2000 && unit <= 0x2006) || (unit >= 0x2008 && unit <= 0x200A);
    }
}

}  // namespace

int Model::CheckName(const std::u16string* name, const char* what) const {
    // all_of is true for an empty range, so this one test also catches the empty name; the null
    // check has to come first.
    if (name == nullptr || std::all_of(name->begin(), name->end(), IsWhitespace)) {
        return status::Refuse(status::kBadName,
                              std::string("the name of ") + what + " must not be empty, blank or null");
    }
    return 0;
}

int Model::AddCurve(const std::u16string* name, std::array<double, 3> start, std::array<double, 3> end,
                    Curve** out) {
    if (int s = CheckName(name, "a curve")) return s;
    // Distinct ends matter beyond this call: AlongLine divides by the largest component of the
    // curve's direction, which would be zero for a curve of no length.
    if (!Finite(start) || !Finite(end) || start == end) {
        return status::Refuse(status::kBadValue, "curve " + Named(*name) + " needs two distinct finite end points");
    }
    auto curve = std::make_unique<Curve>();
    curve->kind = Kind::kCurve;
    curve->name = *name;
    curve->start = start;
    curve->end = end;
    *out = Insert(std::move(curve));
    return 0;
}

int Model::AddMaterial(const std::u16string* name, Material** out) {
    if (int s = CheckName(name, "a material")) return s;
    auto material = std::make_unique<Material>();
    material->kind = Kind::kMaterial;
    material->name = *name;
    *out = Insert(std::move(material));
    return 0;
}

int Model::AddSketch(const std::u16string* name, std::vector<std::array<double, 2>> outline, Sketch** out) {
    if (int s = CheckName(name, "a sketch")) return s;
    bool finite = true;
    for (const auto& point : outline) finite = finite && Finite(point);
    // BoundingBoxCenter reads the first point without a check, so an outline must never be stored
    // empty.
    if (outline.size() < 3 || !finite) {
        return status::Refuse(status::kBadValue,
                              "sketch " + Named(*name) + " needs an outline of at least three finite points");
    }
    auto sketch = std::make_unique<Sketch>();
    sketch->kind = Kind::kSketch;
    sketch->name = *name;
    sketch->outline = std::move(outline);
    *out = Insert(std::move(sketch));
    return 0;
}

namespace {

// What no section of a shape can be: a part thicker than the extent that holds it. A part
// exactly as thick is a section still (a channel whose web fills its width is a solid
// rectangle, a box whose walls meet has no hole), so only an excess is refused. The hexagon
// is regular, its three dimensions taken as given: ws < w < h holds with a margin of 15% or
// more in every regular hexagon, which no rounding closes, so only an inversion is refused.
struct Fit {
    const char* part;   // as in the message, before the dimension's name
    int a;              // the part's dimension
    int b;              // a second part held by the same extent, or -1
    bool twice;         // the part comes twice across the extent
    const char* extent;
    int limit;
};

// Each index is a position in the shape's InfoOf row: for the channel {w, h, tw, tf}, flange
// thickness 3 is tf and limit 1 is h. Bar, rod, sketch and tube give an empty span; the tube's
// rule is in CheckDims, with a status of its own.
std::span<const Fit> FitsOf(Shape shape) {
    static constexpr Fit kBox[] = {{"side wall thickness", 3, -1, true, "width", 0},
                                   {"top and bottom wall thickness", 2, -1, true, "height", 1}};
    static constexpr Fit kChan[] = {{"web thickness", 2, -1, false, "width", 0},
                                    {"flange thickness", 3, -1, true, "height", 1}};
    static constexpr Fit kHexa[] = {{"side", 0, -1, false, "width across flats", 1},
                                    {"width across flats", 1, -1, false, "height across corners", 2}};
    static constexpr Fit kI[] = {{"web thickness", 3, -1, false, "bottom flange width", 1},
                                 {"web thickness", 3, -1, false, "top flange width", 2},
                                 {"flange thicknesses", 4, 5, false, "height", 0}};
    static constexpr Fit kL[] = {{"vertical leg thickness", 3, -1, false, "horizontal leg length", 1},
                                 {"horizontal leg thickness", 2, -1, false, "vertical leg length", 0}};
    static constexpr Fit kT[] = {{"web thickness", 3, -1, false, "flange width", 0},
                                 {"flange thickness", 2, -1, false, "height", 1}};
    switch (shape) {
        case Shape::kBox: return kBox;
        case Shape::kChan: return kChan;
        case Shape::kHexa: return kHexa;
        case Shape::kI: return kI;
        case Shape::kL: return kL;
        case Shape::kT: return kT;
        default: return {};
    }
}

// A sum is rounded: parts that add up to the extent in decimal may come out a few units in the
// last place above it, and that is no excess.
bool Exceeds(const Fit& fit, std::span<const double> dims) {
    double limit = dims[fit.limit];
    // Doubling a double is exact, so this comparison needs no allowance: in a box of height 10,
    // walls of 5 pass and walls of 5.1 are refused.
    if (fit.b < 0) return (fit.twice ? 2.0 * dims[fit.a] : dims[fit.a]) > limit;
    // With thicknesses 0.1 and 0.2 and height 0.3 the sum is 0.30000000000000004, above 0.3 but
    // within the four epsilons, so the section is accepted.
    return dims[fit.a] + dims[fit.b] > limit * (1.0 + 4.0 * std::numeric_limits<double>::epsilon());
}

// Builds one sentence from the row that failed, for example: flange thickness tf 6 of channel
// section 'A' must not exceed half its height h 10, which holds two of them. The wording follows
// the test in Exceeds: a sum, a doubled part or a single one.
std::string Misfit(const Fit& fit, const ShapeInfo& info, const std::u16string& name, std::span<const double> dims) {
    std::string text = fit.part;
    text += ' ';
    text += info.dims[fit.a];
    text += ' ';
    text += Num(dims[fit.a]);
    if (fit.b >= 0) {
        text += " and ";
        text += info.dims[fit.b];
        text += ' ';
        text += Num(dims[fit.b]);
    }
    text += " of ";
    text += info.name;
    text += " section ";
    text += Named(name);
    text += fit.b >= 0 ? " must not add up to more than its " : fit.twice ? " must not exceed half its " : " must not exceed its ";
    text += fit.extent;
    text += ' ';
    text += info.dims[fit.limit];
    text += ' ';
    text += Num(dims[fit.limit]);
    if (fit.twice) text += ", which holds two of them";
    return text;
}

}  // namespace

// Expects one value per name in the shape's InfoOf row. The order counts: once each value is known
// to be finite and positive, the fits cannot meet a NaN, which would make Exceeds false and let
// the section through.
int Model::CheckDims(Shape shape, const std::u16string& name, std::span<const double> dims) const {
    const ShapeInfo& info = InfoOf(shape);
    for (std::size_t i = 0; i < dims.size(); ++i) {
        if (!(std::isfinite(dims[i]) && dims[i] > 0.0)) {
            return status::Refuse(status::kBadDimension, std::string("dimension ") + info.dims[i] + " of " + info.name +
                                                             " section " + Named(name) +
                                                             " must be a positive finite number, got " + Num(dims[i]));
        }
    }
    if (shape == Shape::kTube && !(dims[1] < dims[0])) {
        return status::Refuse(status::kTubeRadii, "inner radius ri " + Num(dims[1]) + " of tube section " +
                                                      Named(name) + " must be below its outer radius ro " +
                                                      Num(dims[0]));
    }
    for (const Fit& fit : FitsOf(shape)) {
        if (Exceeds(fit, dims)) return status::Refuse(status::kBadDimension, Misfit(fit, info, name, dims));
    }
    return 0;
}

template <class T>
int Model::OfKind(unsigned tag, Kind kind, const T** out) const {
    const Object* object = Find(tag);
    if (object == nullptr) return status::Refuse(status::kUnknownHandle, "no host object has tag " + std::to_string(tag));
    if (object->kind != kind) {
        return status::Refuse(status::kWrongKind, "tag " + std::to_string(tag) + " is " + KindName(object->kind) +
                                                      ", not " + KindName(kind));
    }
    *out = static_cast<const T*>(object);
    return 0;
}

int Model::SketchOf(unsigned tag, const Sketch** out) const {
    // Tag 0 stands for a null reference and is refused as a null argument, apart from a tag that
    // names nothing; CurveOf does the same, whereas SetMaterial takes 0 as a value.
    if (tag == 0) return status::Refuse(status::kNullArgument, std::string(kNullObject));
    return OfKind(tag, Kind::kSketch, out);
}

int Model::CurveOf(unsigned tag, const Curve** out) const {
    if (tag == 0) return status::Refuse(status::kNullArgument, std::string(kNullObject));
    return OfKind(tag, Kind::kCurve, out);
}

// The first failing check decides the status. A new section is entered in three places, by_tag_,
// the name map and sections_, which must stay in step.
int Model::AddSection(Shape shape, const TEXT_s* name, std::span<const double> dims, unsigned sketch,
                      Section** out) {
    const std::u16string* units = name != nullptr && !name->null ? &name->units : nullptr;
    if (int s = CheckName(units, "a beam section")) return s;
    if (section_by_name_.count(*units) != 0) {
        return status::Refuse(status::kDuplicateName, "a beam section named " + Named(*units) + " exists already");
    }
    if (int s = CheckDims(shape, *units, dims)) return s;
    // For other shapes the tag is stored unchecked, so it may be relied on only in a section of
    // this shape.
    if (shape == Shape::kSketch) {
        const Sketch* found = nullptr;
        if (int s = SketchOf(sketch, &found)) return s;
    }
    auto section = std::make_unique<Section>();
    section->kind = Kind::kSectionBase;
    section->name = *units;
    section->shape = shape;
    std::copy(dims.begin(), dims.begin() + std::min(dims.size(), kMostDims), section->dims.begin());
    section->sketch = sketch;
    Section* raw = Insert(std::move(section));
    section_by_name_.emplace(raw->name, raw);
    sections_.push_back(raw);
    *out = raw;
    return 0;
}

// A name no section has is no error: the result is 0 with *out null. A nonzero status means the
// name itself was blank or null.
int Model::FindSection(const TEXT_s* name, Section** out) const {
    const std::u16string* units = name != nullptr && !name->null ? &name->units : nullptr;
    if (int s = CheckName(units, "a beam section")) return s;
    auto it = section_by_name_.find(*units);
    *out = it == section_by_name_.end() ? nullptr : it->second;
    return 0;
}

// Runs after a lookup has failed and repeats Find to learn why. A null shape means any section
// would do; it is dereferenced only at the end, which such a caller cannot reach, because a handle
// naming a section would have satisfied it.
int Model::RefuseSection(const void* om, const Shape* shape) const {
    const Object* object = Find(om);
    if (object == nullptr) return status::Refuse(status::kUnknownHandle, "no host object at " + Describe(om));
    if (object->kind != Kind::kSectionBase) {
        return status::Refuse(status::kWrongKind,
                              TagText(object->tag) + " is " + KindName(object->kind) + ", not a beam section");
    }
    const auto* section = static_cast<const Section*>(object);
    return status::Refuse(status::kWrongKind, "section " + Named(section->name) + " is a " +
                                                  InfoOf(section->shape).name + " section, not a " +
                                                  InfoOf(*shape).name + " section");
}

// Needs the full set of dimensions, not just the changed ones: the fits are checked among the
// values passed, and those then replace the stored ones.
int Model::EditSection(Section& section, std::span<const double> dims) {
    if (int s = CheckDims(section.shape, section.name, dims)) return s;
    std::copy(dims.begin(), dims.begin() + std::min(dims.size(), kMostDims), section.dims.begin());
    return 0;
}

int Model::EditSketchSection(Section& section, unsigned sketch) {
    const Sketch* found = nullptr;
    if (int s = SketchOf(sketch, &found)) return s;
    section.sketch = sketch;
    return 0;
}

std::array<double, 2> Model::BoundingBoxCenter(const Section& sketch_section) const {
    // The result of Find is used unchecked: AddSection and EditSketchSection let only the tag of
    // an existing sketch into a sketch section, and objects are not removed from by_tag_.
    const auto* sketch = static_cast<const Sketch*>(Find(sketch_section.sketch));
    std::array<double, 2> low = sketch->outline.front(), high = low;
    for (const auto& point : sketch->outline) {
        for (int i = 0; i < 2; ++i) {
            low[i] = std::min(low[i], point[i]);
            high[i] = std::max(high[i], point[i]);
        }
    }
    // The middle of the extents and not the centroid: for points (0,0), (4,0) and (0,2) the
    // extents are 0 to 4 and 0 to 2, which gives (2, 1).
    return {(low[0] + high[0]) / 2.0, (low[1] + high[1]) / 2.0};
}

// A curve carries at most one beam, and beam_by_curve_ keeps that rule. The beam starts without
// material or section and stores the curve's tag, not a pointer.
int Model::AddBeam(unsigned curve, Beam** out) {
    const Curve* found = nullptr;
    if (int s = CurveOf(curve, &found)) return s;
    if (beam_by_curve_.count(curve) != 0) {
        return status::Refuse(status::kBeamExists, "curve " + Named(found->name) + " has an idealized beam already");
    }
    auto beam = std::make_unique<Beam>();
    beam->kind = Kind::kBeam;
    beam->curve = curve;
    Beam* raw = Insert(std::move(beam));
    beam_by_curve_.emplace(curve, raw);
    beams_.push_back(raw);
    *out = raw;
    return 0;
}

int Model::FindBeam(unsigned curve, Beam** out) const {
    const Curve* found = nullptr;
    if (int s = CurveOf(curve, &found)) return s;
    auto it = beam_by_curve_.find(curve);
    *out = it == beam_by_curve_.end() ? nullptr : it->second;
    return 0;
}

int Model::BeamOf(const void* om, Beam** out) const {
    Object* object = Find(om);
    if (object == nullptr) return status::Refuse(status::kUnknownHandle, "no host object at " + Describe(om));
    if (object->kind != Kind::kBeam) {
        return status::Refuse(status::kWrongKind,
                              TagText(object->tag) + " is " + KindName(object->kind) + ", not an idealized beam");
    }
    *out = static_cast<Beam*>(object);
    return 0;
}

// Material 0 clears the assignment, so it skips the lookup that would refuse it.
int Model::SetMaterial(Beam& beam, unsigned material) {
    const Material* found = nullptr;
    if (material != 0) {
        if (int s = OfKind(material, Kind::kMaterial, &found)) return s;
    }
    beam.material = material;
    return 0;
}

// A null handle detaches the section. Any shape is accepted, and the beam only refers to the
// section, so a later EditSection shows in each beam that uses it.
int Model::SetSection(Beam& beam, const void* om) {
    Section* section = nullptr;
    if (om != nullptr) {
        if (int s = AnySectionOf(om, &section)) return s;
    }
    beam.section = section;
    return 0;
}

int Model::SetPrefix(Beam& beam, const TEXT_s* prefix) {
    if (prefix == nullptr || prefix->null) {
        return status::Refuse(status::kNullText, "the mesh collector prefix must not be null");
    }
    beam.prefix = prefix->units;
    return 0;
}

int Model::SetOffset(Beam&, std::array<double, 2>& which, const double* xy) {
    if (!std::isfinite(xy[0]) || !std::isfinite(xy[1])) {
        return status::Refuse(status::kBadValue, "an offset must be finite, got (" + Num(xy[0]) + ", " + Num(xy[1]) + ")");
    }
    which = {xy[0], xy[1]};
    return 0;
}

int Model::SetXOffset(Beam&, double& which, double value) {
    if (!std::isfinite(value)) {
        return status::Refuse(status::kBadValue, "an x-offset must be finite, got " + Num(value));
    }
    which = value;
    return 0;
}

namespace {

std::string Point(const std::array<double, 3>& p) {
    std::string text = "(";
    text += Num(p[0]) + ", " + Num(p[1]) + ", " + Num(p[2]);
    text += ')';
    return text;
}

// Scaled so that its largest component is 1 in size: no product below overflows or
// underflows to nothing for finite input.
std::array<double, 3> Scaled(std::array<double, 3> d) {
    // Must not be zero, or the divisions give NaN; the end point check in AddCurve and the zero
    // test in SetOrientation see to that.
    double most = std::max({std::abs(d[0]), std::abs(d[1]), std::abs(d[2])});
    return {d[0] / most, d[1] / most, d[2] / most};
}

// Whether v is parallel to the line from start to end, to within the rounding of the cross
// product of the scaled directions (a few units in the last place): a vector off the line by
// any larger angle still gives the beam local axes, so only these are refused.
bool AlongLine(const std::array<double, 3>& start, const std::array<double, 3>& end, const double* v) {
    std::array<double, 3> d{end[0] - start[0], end[1] - start[1], end[2] - start[2]};
    // Ends near the range limit, such as -1.5e308 and 1.5e308, have an infinite difference.
    // Halving first keeps it finite, and Scaled removes the length anyway, so the direction is
    // unaffected.
    if (!Finite(d)) d = {end[0] / 2 - start[0] / 2, end[1] / 2 - start[1] / 2, end[2] / 2 - start[2] / 2};
    const std::array<double, 3> a = Scaled(d), b = Scaled({v[0], v[1], v[2]});
    const double cross[] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    // About 1.8e-15. On a curve from (0,0,0) to (10,0,0) the vector (-3,0,0) scales to (-1,0,0),
    // the cross product is zero and it counts as parallel, though it points backwards; (0,0,1)
    // gives a component of size 1 and passes.
    const double tolerance = 8.0 * std::numeric_limits<double>::epsilon();
    return std::all_of(std::begin(cross), std::end(cross), [=](double c) { return std::abs(c) <= tolerance; });
}

}  // namespace

int Model::SetOrientation(Beam& beam, const double* v, int axis, unsigned char flipy, unsigned char flipz) {
    if (!Finite(std::span<const double>(v, 3)) || (v[0] == 0.0 && v[1] == 0.0 && v[2] == 0.0)) {
        return status::Refuse(status::kBadValue, "the orientation vector must be finite and not zero, got (" +
                                                     Num(v[0]) + ", " + Num(v[1]) + ", " + Num(v[2]) + ")");
    }
    // The beam's curve tag was checked in AddBeam, so this lookup is used without a null test.
    const auto* curve = static_cast<const Curve*>(Find(beam.curve));
    if (AlongLine(curve->start, curve->end, v)) {
        return status::Refuse(status::kBadValue, "the orientation vector (" + Num(v[0]) + ", " + Num(v[1]) + ", " +
                                                     Num(v[2]) + ") lies along the beam's curve " + Named(curve->name) +
                                                     ", from " + Point(curve->start) + " to " + Point(curve->end) +
                                                     ", so the beam's local axes would be undefined");
    }
    if (axis < 0 || axis >= kAxisCount) {
        return status::Refuse(status::kBadAxis, "no orientation axis has the value " + std::to_string(axis));
    }
    beam.orientation = Orientation{{v[0], v[1], v[2]}, axis, flipy, flipz};
    return 0;
}

// Never destroyed: threads may still call while the process exits.
Model& TheModel() {
    static Model* const model = new Model;
    return *model;
}

}  // namespace velkor::host
