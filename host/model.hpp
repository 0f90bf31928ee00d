// The host's model: curves, materials, sketches, beam sections of ten shapes
// and idealized beams, reached by tag or by OM tagged object. Touched on the
// host main thread only. Every change is validated
// whole before anything is written, so a refused call changes nothing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/text.hpp"
#include "velkor_host_HostRemotingProtocol.h"

namespace velkor::host {

// Kind codes shared with the host's remoting protocol, which picks the Java
// class by them (its @Native constants); a section's code is kSectionBase
// plus its shape.
enum class Kind : int {
    kManager = velkor_host_HostRemotingProtocol_MANAGER,
    kSectionCollection = velkor_host_HostRemotingProtocol_SECTION_COLLECTION,
    kBeamCollection = velkor_host_HostRemotingProtocol_BEAM_COLLECTION,
    kCurve = velkor_host_HostRemotingProtocol_CURVE,
    kMaterial = velkor_host_HostRemotingProtocol_MATERIAL,
    kSketch = velkor_host_HostRemotingProtocol_SKETCH,
    kBeam = velkor_host_HostRemotingProtocol_BEAM,
    kSectionBase = velkor_host_HostRemotingProtocol_SECTION,
};

// Ordinals of velkor.cadcaeprep.IBeamSection.Sectiontype.
enum class Shape : int { kBar, kBox, kChan, kHexa, kI, kL, kRod, kSketch, kT, kTube };
inline constexpr int kShapeCount = 10;
inline constexpr std::size_t kMostDims = 6;  // of the I section

// Ordinals of velkor.cadcaeprep.OrientationByVector.OrientAxis.
inline constexpr int kAxisCount = 2;

// Fixed tags of the objects that exist from the start.
inline constexpr unsigned kManagerTag = velkor_host_HostRemotingProtocol_MANAGER_TAG;
inline constexpr unsigned kSectionCollectionTag = velkor_host_HostRemotingProtocol_SECTION_COLLECTION_TAG;
inline constexpr unsigned kBeamCollectionTag = velkor_host_HostRemotingProtocol_BEAM_COLLECTION_TAG;

struct ShapeInfo {
    const char* name;                 // as in messages: "bar", "box", ...
    std::vector<const char*> dims;    // dimension names, in slot and edit order
};
const ShapeInfo& InfoOf(Shape shape);

struct Object {
    Kind kind;
    unsigned tag;
    std::u16string name;
    virtual ~Object() = default;
    int KindCode() const;
};

struct Curve : Object {
    std::array<double, 3> start{}, end{};
};
struct Material : Object {};
struct Sketch : Object {
    std::vector<std::array<double, 2>> outline;
};

struct Section : Object {
    Shape shape{};
    // In the order of InfoOf(shape).dims, the rest zero; held in the object,
    // so that reading one is a load less than through a vector.
    std::array<double, kMostDims> dims{};
    unsigned sketch = 0;        // sketch sections only
};

struct Orientation {
    std::array<double, 3> vector{0.0, 0.0, 1.0};
    int axis = 0;
    unsigned char flipy = 0;
    unsigned char flipz = 0;
};

struct Beam : Object {
    unsigned curve = 0;
    unsigned material = 0;
    Section* section = nullptr;
    std::u16string prefix;
    std::array<double, 2> offset_start{}, offset_end{};
    double xoffset_start = 0.0, xoffset_end = 0.0;
    Orientation orientation;
};

// The OM tagged object of a host object: its tag in an opaque pointer-sized
// handle, so that finding the object is one index and no handle from outside
// is ever dereferenced. The low bits are a mark that no tag shifted into place
// lacks, so that a stray value is seldom taken for a handle.
inline constexpr std::uintptr_t kHandleMark = 0xA;
inline constexpr int kHandleShift = 4;

inline void* HandleOfTag(unsigned tag) {
    return reinterpret_cast<void*>((static_cast<std::uintptr_t>(tag) << kHandleShift) | kHandleMark);
}

inline void* HandleOf(const Object* object) {  // null for null
    return object != nullptr ? HandleOfTag(object->tag) : nullptr;
}

class Model {
public:
    Model();

    // Inline, with the section lookups below: every host call makes them.
    Object* Find(unsigned tag) const { return tag < by_tag_.size() ? by_tag_[tag].get() : nullptr; }
    Object* Find(const void* om_tagged_object) const {
        const auto bits = reinterpret_cast<std::uintptr_t>(om_tagged_object);
        if ((bits & ((std::uintptr_t{1} << kHandleShift) - 1)) != kHandleMark) return nullptr;
        // No tag reaches 2^32, so the size bounds every value of the bits.
        const std::uintptr_t tag = bits >> kHandleShift;
        return tag < by_tag_.size() ? by_tag_[tag].get() : nullptr;
    }
    std::string Describe(const void* om_tagged_object) const;

    // Each returns 0 or a status recorded with status::Refuse.
    int CheckManager(unsigned tag) const;
    int AddCurve(const std::u16string* name, std::array<double, 3> start, std::array<double, 3> end,
                 Curve** out);
    int AddMaterial(const std::u16string* name, Material** out);
    int AddSketch(const std::u16string* name, std::vector<std::array<double, 2>> outline, Sketch** out);

    int AddSection(Shape shape, const TEXT_s* name, std::span<const double> dims, unsigned sketch,
                   Section** out);
    int FindSection(const TEXT_s* name, Section** out) const;
    int SectionOf(const void* om, Shape shape, Section** out) const {  // shape checked
        Object* object = Find(om);
        if (object == nullptr || object->kind != Kind::kSectionBase || static_cast<Section*>(object)->shape != shape) {
            return RefuseSection(om, &shape);
        }
        *out = static_cast<Section*>(object);
        return 0;
    }
    int AnySectionOf(const void* om, Section** out) const {
        Object* object = Find(om);
        if (object == nullptr || object->kind != Kind::kSectionBase) return RefuseSection(om, nullptr);
        *out = static_cast<Section*>(object);
        return 0;
    }
    int EditSection(Section& section, std::span<const double> dims);
    int EditSketchSection(Section& section, unsigned sketch);
    std::array<double, 2> BoundingBoxCenter(const Section& sketch_section) const;

    int AddBeam(unsigned curve, Beam** out);
    int FindBeam(unsigned curve, Beam** out) const;
    int BeamOf(const void* om, Beam** out) const;
    int SetMaterial(Beam& beam, unsigned material);
    int SetSection(Beam& beam, const void* section);
    int SetPrefix(Beam& beam, const TEXT_s* prefix);
    int SetOffset(Beam& beam, std::array<double, 2>& which, const double* xy);
    int SetXOffset(Beam& beam, double& which, double value);
    int SetOrientation(Beam& beam, const double* vector, int axis, unsigned char flipy, unsigned char flipz);

    const std::vector<Section*>& Sections() const { return sections_; }
    const std::vector<Beam*>& Beams() const { return beams_; }

private:
    // The refusal of a handle that names no section (of the shape, if given).
    int RefuseSection(const void* om, const Shape* shape) const;
    template <class T>
    T* Insert(std::unique_ptr<T> object);
    int CheckName(const std::u16string* name, const char* what) const;
    int CheckDims(Shape shape, const std::u16string& name, std::span<const double> dims) const;
    // The object of that kind a tag names, or kUnknownHandle (nothing) or
    // kWrongKind (another kind).
    template <class T>
    int OfKind(unsigned tag, Kind kind, const T** out) const;
    int SketchOf(unsigned tag, const Sketch** out) const;
    int CurveOf(unsigned tag, const Curve** out) const;

    std::vector<std::unique_ptr<Object>> by_tag_;  // index: tag; tags are never reused
    std::unordered_map<std::u16string, Section*> section_by_name_;
    std::unordered_map<unsigned, Beam*> beam_by_curve_;
    std::vector<Section*> sections_;
    std::vector<Beam*> beams_;
};

// The one model of the process; main thread only.
Model& TheModel();

}  // namespace velkor::host
