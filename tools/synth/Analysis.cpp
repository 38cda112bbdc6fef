/*
 * Measures a rendered loop and draws its loudness over time. Analyse goes through the channels and
 * keeps the worst one's figure for offset, steps and seam, while peak and RMS are pooled over
 * them. PlotLoudness averages the channels to mono, splits that into three bands with LoopLowPass,
 * and paints the RMS of every quarter second. Both turn amplitudes into decibels through Rms and
 * Db. The channel list must not be empty, as its first buffer gives the length and, for the plot,
 * the rate.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Image.h"
#include "tools/synth/Score.h"

namespace synth {

namespace {

// The floor of 1e-9 stands for -180 dB, so silence gives a finite number instead of minus infinity
// and can still be subtracted or compared.
double Db(double amplitude)
{
    return 20.0 * std::log10(std::max(amplitude, 1e-9));
}

// Covers from up to but not including to; an empty range counts as silence.
double Rms(const std::vector<float>& data, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += static_cast<double>(data[i]) * data[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

// A one-pole low pass run over the loop twice, so that its start already carries what the end left in it.
std::vector<float> LoopLowPass(const std::vector<float>& x, double cutoff, int rate)
{
    const float a = static_cast<float>(1.0 - std::exp(-2.0 * std::numbers::pi * cutoff / rate));
    std::vector<float> y(x.size());
    float state = 0.0f;
    // The second pass overwrites the first one's output; the first serves to leave state as it
    // would be at the end of an endlessly playing loop. Starting from zero would show a false dip
    // at the seam.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < x.size(); ++i) {
            state += a * (x[i] - state);
            y[i] = state;
        }
    return y;
}

} // namespace

LoopReport Analyse(const std::vector<const Buffer*>& channels)
{
    LoopReport r;
    r.seconds = channels.front()->seconds();
    double peak = 0.0;
    double sum = 0.0;
    size_t count = 0;
    for (const Buffer* b : channels) {
        const std::vector<float>& x = b->data;
        // A channel needs two samples to have a step at all; without this, steps would be empty
        // and rare would point at nothing.
        if (x.size() < 2)
            continue;
        double mean = 0.0;
        std::vector<float> steps;
        steps.reserve(x.size());
        for (size_t i = 0; i < x.size(); ++i) {
            peak = std::max(peak, static_cast<double>(std::fabs(x[i])));
            sum += static_cast<double>(x[i]) * x[i];
            mean += x[i];
            if (i + 1 < x.size())
                steps.push_back(std::fabs(x[i + 1] - x[i]));
        }
        count += x.size();
        r.dcOffset = std::max(r.dcOffset, std::fabs(mean / static_cast<double>(x.size())));
        r.seamStep = std::max(r.seamStep, static_cast<double>(std::fabs(x.front() - x.back())));
        // The index is always inside steps: 2000 steps give 1998, which leaves one larger step
        // above it. nth_element reorders steps, which does not matter to the maximum taken next.
        const auto rare = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 999 / 1000);
        std::nth_element(steps.begin(), rare, steps.end());
        r.rareStep = std::max(r.rareStep, static_cast<double>(*rare));
        r.largestStep = std::max(r.largestStep, static_cast<double>(*std::max_element(steps.begin(), steps.end())));
        // Half a second, or half the loop if that is shorter, so the two windows cannot overlap: a
        // loop of 0.6 s compares its first and last 0.3 s.
        const size_t window = std::min(x.size() / 2, static_cast<size_t>(Samples(0.5, b->rate)));
        // Positive when the end is louder than the start. The sign is kept, but channels compete
        // by magnitude.
        const double db = Db(Rms(x, x.size() - window, x.size())) - Db(Rms(x, 0, window));
        if (std::fabs(db) > std::fabs(r.seamLoudnessDb))
            r.seamLoudnessDb = db;
    }
    r.peakDb = Db(peak);
    r.rmsDb = Db(count ? std::sqrt(sum / static_cast<double>(count)) : 0.0);
    return r;
}

bool PlotLoudness(const std::vector<const Buffer*>& channels, const std::vector<double>& sections,
                  const std::string& pngPath)
{
    const Buffer& first = *channels.front();
    const int rate = first.rate;
    const size_t n = first.data.size();
    std::vector<float> mono(n, 0.0f);
    // The first channel sets the length: a longer one is cut to it, and a shorter one adds nothing
    // past its end.
    for (const Buffer* b : channels)
        for (size_t i = 0; i < std::min(n, b->data.size()); ++i)
            mono[i] += b->data[i] / static_cast<float>(channels.size());
    const std::vector<float> below250 = LoopLowPass(mono, 250.0, rate);
    const std::vector<float> below2500 = LoopLowPass(mono, 2500.0, rate);
    std::vector<float> middle(n);
    std::vector<float> high(n);
    for (size_t i = 0; i < n; ++i) {
        // The bands are differences of the same filters, so low, middle and high add up to mono
        // again, apart from rounding.
        middle[i] = below2500[i] - below250[i];
        high[i] = mono[i] - below2500[i];
    }

    constexpr double kColumnSeconds = 0.25;
    constexpr int kPixelsPerColumn = 3;
    constexpr int kHeight = 300;
    constexpr double kFloorDb = -60.0;
    // A last part shorter than a column is dropped. A loop of 60 s gives 240 columns, 720 pixels
    // wide.
    const auto columns = static_cast<int>(first.seconds() / kColumnSeconds);
    platform::Image image;
    image.width = std::max(1, columns * kPixelsPerColumn);
    image.height = kHeight;
    image.pixels.assign(static_cast<size_t>(image.width) * kHeight, platform::Color32{20, 22, 30, 255});
    // Clips silently, so a section mark at the very end of the loop, one past the last column, is
    // left out.
    auto put = [&](int x, int y, platform::Color32 c) {
        if (x >= 0 && x < image.width && y >= 0 && y < kHeight)
            image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)] = c;
    };
    // Clamps to the plotted range, then scales: -60 dB gives row 0, -30 dB row 150 and 0 dB row
    // 299.
    auto yOf = [&](double db) {
        return static_cast<int>(std::lround((std::clamp(db, kFloorDb, 0.0) - kFloorDb) / -kFloorDb * (kHeight - 1)));
    };
    for (double db = -10.0; db > kFloorDb; db -= 10.0)
        for (int x = 0; x < image.width; x += 2)
            put(x, yOf(db), platform::Color32{60, 62, 75, 255});
    for (double t = 10.0; t < first.seconds(); t += 10.0)
        for (int y = 0; y < kHeight; y += 3)
            put(static_cast<int>(t / kColumnSeconds) * kPixelsPerColumn, y, platform::Color32{90, 90, 100, 255});
    for (double t : sections)
        for (int y = 0; y < kHeight; ++y)
            put(static_cast<int>(std::lround(t / kColumnSeconds)) * kPixelsPerColumn, y,
                platform::Color32{200, 170, 40, 255});

    // Later series paint over earlier ones, which puts the full mix on top.
    const std::pair<const std::vector<float>*, platform::Color32> series[] = {
        {&below250, {220, 80, 70, 255}},
        {&middle, {90, 200, 90, 255}},
        {&high, {80, 150, 240, 255}},
        {&mono, {240, 240, 240, 255}},
    };
    for (const auto& [data, colour] : series) {
        int lastY = -1;
        for (int c = 0; c < columns; ++c) {
            const auto from = static_cast<size_t>(Samples(c * kColumnSeconds, rate));
            const auto to = std::min(n, static_cast<size_t>(Samples((c + 1) * kColumnSeconds, rate)));
            const int y = yOf(Db(Rms(*data, from, to)));
            for (int x = c * kPixelsPerColumn; x < (c + 1) * kPixelsPerColumn; ++x) {
                // Joins this column to the previous level. Going from row 150 to 200, the first of
                // the three pixels fills 150 to 200, and the other two draw row 200 alone because
                // lastY has caught up.
                const int y0 = lastY < 0 ? y : std::min(lastY, y);
                const int y1 = lastY < 0 ? y : std::max(lastY, y);
                for (int yy = y0; yy <= y1; ++yy)
                    put(x, yy, colour);
                lastY = y;
            }
        }
    }
    return image.WritePng(pngPath);
}

} // namespace synth
