#pragma once

// The peak resident memory of the process from a given moment on, read from
// /proc (the kernel's high-water mark, reset when the object is made).

#include <fstream>
#include <string>

namespace kavel::bench {

inline double ResidentKilobytes(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == key) {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes;
        }
    return 0;
}

class PeakMemory {
public:
    PeakMemory()
    {
        std::ofstream("/proc/self/clear_refs") << "5";
        m_start = ResidentKilobytes("VmRSS:");
    }
    // The peak in megabytes, and how far it rose above the start.
    double PeakMegabytes() const { return ResidentKilobytes("VmHWM:") / 1024.0; }
    double GrowthMegabytes() const { return (ResidentKilobytes("VmHWM:") - m_start) / 1024.0; }
    static double ResidentMegabytes() { return ResidentKilobytes("VmRSS:") / 1024.0; }

private:
    double m_start = 0;
};

}  // namespace kavel::bench
