// Every native method as data: class, method, slot, how each Java argument
// is converted and how the result comes back. From a row the tests derive
// the exported name, a caller, and the trace a call must leave.
#pragma once

#include <jni.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "recording/recording.hpp"

namespace velkor::test {

// A Java argument, by the conversion it goes through.
enum class Arg : char {
    Double = 'D',   // passed by value
    Text = 'S',     // ScopedText
    Tag = 'T',      // TagOrNull
    OmArg = 'M',    // object argument as OM tagged object
    Point = 'P',    // ReadPoint2d
    Vector = 'V',   // ReadVector3d
    Enum = 'E',     // GetEnumValue
    Flag = 'Z',     // boolean in
    Object = 'O',   // handed on unchanged (_find_next)
};

enum class Result { Void, Double, TagObject, OmObject, String, Enum, Point, Orientation, Next };

using Invoker = jvalue (*)(void* function, JNIEnv* env, jobject self, const jvalue* args);

struct Method {
    const char* cls;     // "BeamSectionBar_impl"
    const char* method;  // "w"
    int slot;
    std::vector<Arg> args;
    Result result;
    Invoker invoke;

    std::string Export() const;  // the JNI short name
    std::string Iface() const;   // "BeamSectionBar"
    std::string FullIface() const { return "Velkor.CADCAEPrep." + Iface(); }
    bool Framed() const { return result != Result::Next; }
    bool Manager() const { return Iface() == "IdealizedBeamManager"; }
    // Calls the exported function with the arguments packed as jvalues.
    jvalue Call(JNIEnv* env, jobject self, const jvalue* values = nullptr) const;
};

const std::vector<Method>& Methods();
const Method& Find(const std::string& cls, const std::string& method);
std::string Mangle(const std::string& name);  // the JNI rule for '_'

// One prepared call of a method and what it must leave in the trace.
struct Expectation {
    std::vector<jvalue> args;
    std::vector<std::string> before_lookup;  // StartCall and the conversions made before the interface
    std::vector<std::string> handles;        // argument handles, then self
    std::string slot;                        // the operation call
    std::vector<std::string> outputs;        // output conversions on status 0
    std::vector<std::string> last;           // what a held text adds at the very end
    std::string result;                      // the result's name (objects) or its bits (doubles)

    // The whole trace on status 0; "<lookup>" stands where the interface is fetched.
    std::vector<std::string> Success() const;
    // The whole trace when the operation answers status.
    std::vector<std::string> Failure(int status) const;
    // The whole trace when the operation throws ORVException{code}: a held
    // text is freed before the Java exception is raised.
    std::vector<std::string> Raised(int code) const;
};

// Makes the arguments and scripts slot outputs for one call of m.
Expectation Prepare(const Method& m);

// The trace with an interface lookup (lookup, slot 0, check) folded into "<lookup>".
std::vector<std::string> FoldLookups(const std::vector<std::string>& trace);
// Drops "<lookup>" when the class was already looked up before the call.
std::vector<std::string> Expected(std::vector<std::string> lines, bool cached);

std::string Bits(jvalue value);
std::string Bits(double value);

inline void PrintTo(const Method& m, std::ostream* os) { *os << m.cls << "." << m.method; }

}  // namespace velkor::test
