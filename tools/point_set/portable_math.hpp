// Sine, cosine and the projected-disk quantile from additions,
// multiplications, divisions and square roots only. Those are exactly
// rounded on every IEEE platform, while the C library's sin, cos and asin
// differ in the last bit between systems; the point-set tool uses these so
// that every build writes the same bytes.
#pragma once

namespace point_set_tool {

void portable_sincos(double angle, double &sine, double &cosine);

// x in [-1, 1] with F(x) = u for the cumulative distribution F of the
// uniform unit disk projected on a line.
double portable_disk_quantile(double u);

} // namespace point_set_tool
