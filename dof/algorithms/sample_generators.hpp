// Aperture sample generators: the sequences of aperture positions a render
// session moves the camera to. Positions are in aperture units (the unit
// disk is the full aperture). The four generators are process-wide objects
// touched only by the render thread.
//
// The virtual operations are declared in a fixed order (reset, destructor,
// name, next_sample, build, draw_settings, sample_count, finished,
// draw_progress, draw_estimate); the drawing operations live in
// sample_generator_drawing.cpp.
#pragma once

#include "float2.hpp"
#include "point_set.hpp"
#include "sliced_optimal_transport.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace dof {

class sample_generator {
public:
    // Starts the sequence again.
    virtual void reset();
    virtual ~sample_generator() = default;
    // Display name in the window's "Type" list.
    virtual const char *name() const = 0;
    // The next sample's offset and index; false (with a zero offset) when a
    // finite pattern is used up.
    virtual bool next_sample(float2 &offset, uint32_t &sample_index) = 0;
    // Recomputes the pattern from the settings.
    virtual void build() = 0;
    // The generator's rows in the window's setup state.
    virtual void draw_settings() = 0;
    // Samples in one render.
    virtual size_t sample_count() const = 0;
    // All samples handed out.
    virtual bool finished() const = 0;
    // Progress rows while rendering or paused; ms_per_sample is the time one
    // sample takes in milliseconds.
    virtual void draw_progress(float ms_per_sample) = 0;
    // Expected render time rows in the setup state.
    virtual void draw_estimate(float ms_per_sample) = 0;

    // Samples handed out since the last reset.
    uint32_t index = 0;
};

// "Circular": the first sample_count points of the built-in set, improved in
// the background by sliced optimal transport.
class disk_sot_generator final : public sample_generator {
public:
    // Optimises through the given optimiser, or the plug-in's process-wide
    // one (sliced_optimal_transport_mt) when it is null.
    explicit disk_sot_generator(const point_set &set, sot_optimizer *optimizer = nullptr)
        : set_(&set), optimizer_(optimizer) {}

    const char *name() const override { return "Circular"; }
    bool next_sample(float2 &offset, uint32_t &sample_index) override;
    // Takes the first sample_count points (fewer when the set is shorter)
    // and asks for a fresh optimisation.
    void build() override;
    void draw_settings() override;
    size_t sample_count() const override { return size_t(std::max(sample_count_setting, 0)); }
    bool finished() const override { return index >= points.size(); }
    void draw_progress(float ms_per_sample) override;
    void draw_estimate(float ms_per_sample) override;

    // The optimisation part of the "Sample Count" row, called once per frame
    // with whether the count control is being edited: while it is, the
    // pattern is rebuilt from the raw set and nothing is optimised; once it
    // is released, pending iterations are requested again and polled. True
    // while an optimisation is still running ("Optimizing Samples...").
    bool update_optimisation(bool control_active);

    int32_t sample_count_setting = 1024;   // 256 … 131072 in the window
    std::vector<float2> points;
    size_t pending_iterations = 0;         // iterations still to request
    size_t iterations = 512;               // iterations per request

private:
    const point_set *set_;
    sot_optimizer *optimizer_;
    bool control_was_active_ = false;
};

// "Circular (Progressive)": the built-in set in its stored order, endlessly.
class qmc_generator final : public sample_generator {
public:
    explicit qmc_generator(const point_set &set) : set_(&set) {}

    const char *name() const override { return "Circular (Progressive)"; }
    bool next_sample(float2 &offset, uint32_t &sample_index) override;
    void build() override {}
    void draw_settings() override;
    size_t sample_count() const override { return point_set_capacity; }
    bool finished() const override { return false; }
    void draw_progress(float ms_per_sample) override;
    void draw_estimate(float ms_per_sample) override;

private:
    const point_set *set_;
};

// "Polygonal": rings of points on a regular polygon with rounded edges.
class parametric_generator final : public sample_generator {
public:
    const char *name() const override { return "Polygonal"; }
    bool next_sample(float2 &offset, uint32_t &sample_index) override;
    // Ring i of R holds i·m samples per edge (m = 2 for 3 or 4 blades, else
    // 1) on the polygon scaled by i / R, after one centre sample; the points
    // are shuffled when asked.
    void build() override;
    void draw_settings() override;
    size_t sample_count() const override { return points.size(); }
    bool finished() const override { return index >= points.size(); }
    void draw_progress(float ms_per_sample) override;
    void draw_estimate(float ms_per_sample) override;

    int32_t rings = 10;        // 2 … 32
    int32_t blades = 6;        // 3 … 9
    float roundness = 0.0f;    // percent: 0 straight edges, 100 a circle
    float rotation = 50.0f;    // percent of half an edge's angle
    bool shuffle = true;
    std::vector<float2> points;
};

// "Linear (Progressive)": a golden-ratio sequence on a line segment through
// the centre at a chosen angle, endlessly.
class qmc_linear final : public sample_generator {
public:
    const char *name() const override { return "Linear (Progressive)"; }
    bool next_sample(float2 &offset, uint32_t &sample_index) override;
    void build() override {}
    void draw_settings() override;
    size_t sample_count() const override { return point_set_capacity; }
    bool finished() const override { return false; }
    void draw_progress(float ms_per_sample) override;
    void draw_estimate(float ms_per_sample) override;

    float angle = 0.0f;        // degrees, 0 … 180; 0 is a vertical line
};

} // namespace dof
