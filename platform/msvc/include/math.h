// Wine's math.h lacks the long double (== double in the MSVC ABI)
// functions that libc++'s <cmath> names; declare the ones ucrtbase.dll exports
// and define the others inline over the double versions, as the UCRT headers do.
#pragma once
#include_next <math.h>
#ifdef __cplusplus
extern "C" {
#endif
// These imports bind directly to the DLL because long double and double share one 64-bit format
// here, so arguments and results travel as in the double versions. extern "C" keeps the names
// unmangled.
_ACRTIMP long double __cdecl acoshl(long double);
_ACRTIMP long double __cdecl asinhl(long double);
_ACRTIMP long double __cdecl atanhl(long double);
_ACRTIMP long double __cdecl cbrtl(long double);
// erfc is declared in all three widths; the families around it get just the long double form.
_ACRTIMP double __cdecl erfc(double);
_ACRTIMP float __cdecl erfcf(float);
_ACRTIMP long double __cdecl erfcl(long double);
_ACRTIMP long double __cdecl erfl(long double);
_ACRTIMP long double __cdecl exp2l(long double);
_ACRTIMP long double __cdecl expm1l(long double);
_ACRTIMP long double __cdecl fdiml(long double, long double);
_ACRTIMP long double __cdecl fmaxl(long double, long double);
_ACRTIMP long double __cdecl fminl(long double, long double);
_ACRTIMP int __cdecl ilogbl(long double);
_ACRTIMP long double __cdecl lgammal(long double);
_ACRTIMP long double __cdecl log1pl(long double);
_ACRTIMP long double __cdecl log2l(long double);
_ACRTIMP long double __cdecl logbl(long double);
_ACRTIMP long double __cdecl nearbyintl(long double);
_ACRTIMP long double __cdecl nextafterl(long double, long double);
// The direction argument stays long double in all three forms. The step is taken in the type of
// the first argument, so nexttowardf moves by one float.
_ACRTIMP double __cdecl nexttoward(double, long double);
_ACRTIMP float __cdecl nexttowardf(float, long double);
_ACRTIMP long double __cdecl nexttowardl(long double, long double);
// The quotient is rounded to nearest here but truncated in fmodl below: for 5 and 3, remainderl
// gives -1 and fmodl gives 2.
_ACRTIMP long double __cdecl remainderl(long double, long double);
_ACRTIMP long double __cdecl remquol(long double, long double, int *);
_ACRTIMP long double __cdecl scalblnl(long double, long);
_ACRTIMP long double __cdecl scalbnl(long double, int);
_ACRTIMP long double __cdecl tgammal(long double);
// static gives each translation unit its own copy of these wrappers, so including the header in
// several sources causes no duplicate symbols. The cast loses no precision, and it keeps the call
// on the double version even where a long double overload is visible.
static __inline long double __cdecl acosl(long double x) { return acos((double)x); }
static __inline long double __cdecl asinl(long double x) { return asin((double)x); }
static __inline long double __cdecl atanl(long double x) { return atan((double)x); }
static __inline long double __cdecl ceill(long double x) { return ceil((double)x); }
static __inline long double __cdecl coshl(long double x) { return cosh((double)x); }
static __inline long double __cdecl cosl(long double x) { return cos((double)x); }
static __inline long double __cdecl expl(long double x) { return exp((double)x); }
static __inline long double __cdecl fabsl(long double x) { return fabs((double)x); }
static __inline long double __cdecl floorl(long double x) { return floor((double)x); }
static __inline long double __cdecl log10l(long double x) { return log10((double)x); }
static __inline long double __cdecl logl(long double x) { return log((double)x); }
static __inline long double __cdecl sinhl(long double x) { return sinh((double)x); }
static __inline long double __cdecl sinl(long double x) { return sin((double)x); }
static __inline long double __cdecl sqrtl(long double x) { return sqrt((double)x); }
static __inline long double __cdecl tanhl(long double x) { return tanh((double)x); }
static __inline long double __cdecl tanl(long double x) { return tan((double)x); }
// The first argument is the ordinate although it is called x here: atan2l(1, 0) gives pi/2.
static __inline long double __cdecl atan2l(long double x, long double y) { return atan2((double)x, (double)y); }
static __inline long double __cdecl fmodl(long double x, long double y) { return fmod((double)x, (double)y); }
static __inline long double __cdecl hypotl(long double x, long double y) { return hypot((double)x, (double)y); }
static __inline long double __cdecl powl(long double x, long double y) { return pow((double)x, (double)y); }
// Splits x into a fraction in [0.5, 1) and a power of two: 8.0 returns 0.5 and stores 4. ldexpl
// below reverses it.
static __inline long double __cdecl frexpl(long double x, int *e) { return frexp((double)x, e); }
static __inline long double __cdecl ldexpl(long double x, int e) { return ldexp((double)x, e); }
// modf needs a double *, and long double * is a distinct type even with the same format, hence the
// temporary d. Both parts keep the sign of x: -3.75 stores -3.0 and returns -0.75.
static __inline long double __cdecl modfl(long double x, long double *ip) { double d; long double r = modf((double)x, &d); *ip = d; return r; }
#ifdef __cplusplus
}
#endif
