#include "thin_lens.hpp"

#include "portable_math.hpp"
#include "scene.hpp"

namespace hostsim {

std::vector<aperture_point> disk_aperture(double radius, int count) {
    // A grid of n x n cells over the disk's square keeps about pi/4 of them.
    int n = 1;
    while (n * n * 785 / 1000 < count)
        ++n;
    std::vector<aperture_point> points;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const double x = ((i + 0.5) / n * 2 - 1) * radius, y = ((j + 0.5) / n * 2 - 1) * radius;
            if (x * x + y * y <= radius * radius)
                points.push_back({x, y});
        }
    }
    if (points.empty())
        points.push_back({0, 0});
    return points;
}

std::vector<float> render_thin_lens(double fov_degrees, double focus_distance,
                                    const std::vector<aperture_point> &points, uint32_t width, uint32_t height) {
    if (points.empty() || !(focus_distance > 0))
        return {};
    const size_t pixels = size_t(width) * height;
    const double f = focal_length_pixels(fov_degrees, width);
    std::vector<double> sum(pixels * 3, 0.0);
    std::vector<uint8_t> frame(pixels * 4);
    for (const aperture_point &point : points) {
        // A focus-plane point seen by the centre at column u is seen from
        // this point at u - f x / focus (row v + f y / focus): look there.
        const scene_camera camera{point.x, point.y, fov_degrees, -f * point.x / focus_distance,
                                  f * point.y / focus_distance};
        render_scene(camera, frame.data(), width, height);
        for (size_t i = 0; i < pixels; ++i)
            for (int c = 0; c < 3; ++c)
                sum[i * 3 + c] += frame[i * 4 + c];
    }
    std::vector<float> mean(pixels * 3);
    const double scale = 1.0 / (255.0 * double(points.size()));
    for (size_t i = 0; i < mean.size(); ++i)
        mean[i] = float(sum[i] * scale);
    return mean;
}

} // namespace hostsim
