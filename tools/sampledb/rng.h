#pragma once
// A small deterministic random generator (SplitMix64): the same seed gives the same numbers on
// every machine and compiler, which the standard distributions do not promise.
#include <cstdint>
#include <vector>

namespace sampledata {

class Rng
{
public:
    explicit Rng(std::uint64_t seed) : m_state(seed) {}
    // A generator for one item, independent of how many numbers other items drew.
    static Rng forItem(std::uint64_t seed, std::uint64_t item, std::uint64_t stream = 0)
    {
        Rng r(seed ^ (item * 0x9E3779B97F4A7C15ULL) ^ (stream * 0xD1B54A32D192ED03ULL));
        r.next();
        return r;
    }

    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Uniform in [0, n); 0 when n <= 0.
    int below(int n) { return n <= 0 ? 0 : int(next() % std::uint64_t(n)); }
    // Uniform in [lo, hi].
    int between(int lo, int hi) { return hi <= lo ? lo : lo + below(hi - lo + 1); }
    // True with probability percent/100.
    bool chance(int percent) { return below(100) < percent; }
    template <class T> const T& pick(const std::vector<T>& items)
    {
        return items[std::size_t(below(int(items.size())))];
    }
    // An index chosen by weights.
    int weighted(const std::vector<int>& weights)
    {
        int total = 0;
        for (int w : weights)
            total += w;
        int r = below(total);
        for (std::size_t i = 0; i < weights.size(); ++i) {
            if (r < weights[i])
                return int(i);
            r -= weights[i];
        }
        return int(weights.size()) - 1;
    }
    template <class T> void shuffle(std::vector<T>& items)
    {
        for (std::size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[std::size_t(below(int(i)))]);
    }

private:
    std::uint64_t m_state;
};

} // namespace sampledata
