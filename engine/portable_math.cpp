// The float functions of the C library that the physics calls, computed the
// same way on every build: through the double function, rounded once to
// float. C libraries round their own float functions differently in the
// last place, and a level that shows the difference plays out differently.
// Compiled into each program (not into a library), so that it stands in for
// the C library's functions everywhere, the physics library's calls too.
#include <cmath>

extern "C" {

float sinf(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
float cosf(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }
void sincosf(float x, float* s, float* c) {
  *s = sinf(x);
  *c = cosf(x);
}
float atan2f(float y, float x) {
  return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}
float expf(float x) { return static_cast<float>(std::exp(static_cast<double>(x))); }
}
