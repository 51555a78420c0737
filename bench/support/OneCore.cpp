/*
 * Picks one CPU core for a benchmark and pins the calling thread to it. PinToOneCore reads the
 * allowed cores, counts the disks' interrupts per core by passing /proc/interrupts and the device
 * names found under /sys/block to InterruptsByCore, and then takes either BENCH_CORE or the
 * quietest allowed core. The outcome travels in a PinnedCore, whose Core stays -1 on each failure
 * with the reason in Why, and Describe turns it into one line of text. A WebAssembly build skips
 * all of this and returns unpinned.
 */
#include "support/OneCore.h"

#ifndef __EMSCRIPTEN__
#include <sched.h>
#endif

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Bench {

namespace {

// A file that cannot be opened gives an empty string, which InterruptsByCore turns into an empty
// list: no core then counts as having disk interrupts.
[[maybe_unused]] std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The names the disks' interrupt lines carry: the device folder behind each block device
// ("virtio1", "nvme0", ...), and the driver families that name their lines after themselves.
[[maybe_unused]] std::vector<std::string> DiskDeviceNames() {
    std::vector<std::string> names = {"nvme", "ahci", "ata_piix", "mpt", "megasas"};
    std::error_code ec;
    // If the folder cannot be opened, ec is set and the loop has no entries, leaving just the
    // driver families above.
    for (const auto& entry : std::filesystem::directory_iterator("/sys/block", ec)) {
        const std::string block = entry.path().filename().string();
        if (block.rfind("loop", 0) == 0 || block.rfind("ram", 0) == 0 || block.rfind("zram", 0) == 0)
            continue;
        // "device" is a symbolic link; resolving it yields the real folder, whose last part is the
        // name wanted. Block devices without such a link set ec and are skipped.
        const auto device = std::filesystem::canonical(entry.path() / "device", ec);
        if (ec) continue;
        names.push_back(device.filename().string());
    }
    return names;
}

// The character after the prefix decides: "virtio1" matches "virtio1-req.0" but not
// "virtio10-input.0", where a digit follows.
bool NamesDevice(const std::string& action, const std::string& device) {
    if (action.compare(0, device.size(), device) != 0) return false;
    return action.size() == device.size() || !std::isdigit(static_cast<unsigned char>(action[device.size()]));
}

}  // namespace

std::vector<long> InterruptsByCore(const std::string& procInterrupts,
                                   const std::vector<std::string>& devices) {
    std::istringstream lines(procInterrupts);
    std::string header;
    std::getline(lines, header);
    std::istringstream heads(header);
    // Column position and core number can differ, since a core that is offline has no column: with
    // the header "CPU0 CPU2" the second count belongs to core 2.
    std::vector<int> cores;  // the core of each count column
    for (std::string cpu; heads >> cpu;)
        if (cpu.rfind("CPU", 0) == 0) cores.push_back(std::atoi(cpu.c_str() + 3));
    std::vector<long> byCore;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string irq;
        fields >> irq;
        std::vector<long> counts;
        std::string field;
        // Stops at the number of columns, so that a numeric field further right is not taken for a
        // count. Lines with fewer counts end at their first field that is not a number.
        while (counts.size() < cores.size() && fields >> field) {
            char* end = nullptr;
            const long n = std::strtol(field.c_str(), &end, 10);
            if (*end != '\0') break;
            counts.push_back(n);
        }
        bool disk = false;
        // The words left include the interrupt controller and the trigger as well as the device
        // names. Devices that share a line are separated by commas, hence the trimming. A line is
        // added once, however many of its names match.
        for (std::string name; fields >> name;) {
            if (!name.empty() && name.back() == ',') name.pop_back();
            for (const std::string& device : devices) disk = disk || NamesDevice(name, device);
        }
        if (!disk) continue;
        for (std::size_t i = 0; i < counts.size(); ++i) {
            const auto core = static_cast<std::size_t>(cores[i]);
            // Grows to the highest column of a matching line, zero counts included; without a
            // matching line the result stays empty.
            if (byCore.size() <= core) byCore.resize(core + 1, 0);
            byCore[core] += counts[i];
        }
    }
    return byCore;
}

PinnedCore PinToOneCore() {
    PinnedCore out;
#ifdef __EMSCRIPTEN__
    // WebAssembly cannot pin itself: the script that starts Node.js pins it (taskset).
    out.Why = "WebAssembly: pinned by the script that runs it";
    return out;
#else
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0) {
        out.Why = "could not read the allowed cores";
        return out;
    }
    const std::vector<long> disk = InterruptsByCore(ReadFile("/proc/interrupts"), DiskDeviceNames());
    for (std::size_t c = 0; c < disk.size(); ++c)
        if (disk[c] > 0) out.DiskCores.push_back(static_cast<int>(c));
    // The list may be shorter than the number of cores, so a core past its end counts as zero.
    auto diskOn = [&](int core) { return core < static_cast<int>(disk.size()) ? disk[core] : 0L; };

    int core = -1;
    if (const char* wanted = std::getenv("BENCH_CORE"); wanted && *wanted) {
        core = std::atoi(wanted);
        // The range is checked first, so CPU_ISSET sees only an index within the set.
        if (core < 0 || core >= CPU_SETSIZE || !CPU_ISSET(core, &allowed)) {
            out.Why = std::string("BENCH_CORE=") + wanted + " is not a core this process may use";
            return out;
        }
        out.Why = "BENCH_CORE";
    } else {
        // Cores are tried in rising order and ties go to the later one. With cores 0 to 3 allowed
        // and counts 0, 7, 5, 84503, core 0 stays chosen; with 0, 0, 5, 84503, core 1 replaces it.
        for (int c = 0; c < CPU_SETSIZE; ++c) {
            if (!CPU_ISSET(c, &allowed)) continue;
            // Fewest disk interrupts first, then not core 0, then the highest.
            if (core < 0 || diskOn(c) < diskOn(core) ||
                (diskOn(c) == diskOn(core) && (core == 0 || c > core)))
                core = c;
        }
        out.Why = "fewest disk interrupts of the allowed cores";
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(core, &one);
    if (sched_setaffinity(0, sizeof(one), &one) != 0) {
        out.Why = "could not pin to core " + std::to_string(core);
        return out;
    }
    // Set only once pinning has succeeded, because Describe takes a negative Core as not pinned.
    out.Core = core;
    return out;
#endif
}

std::string Describe(const PinnedCore& pinned) {
    std::string disks;
    for (int c : pinned.DiskCores) disks += (disks.empty() ? "" : ",") + std::to_string(c);
    if (disks.empty()) disks = "none seen";
    if (pinned.Core < 0) return "not pinned: " + pinned.Why;
    return "pinned to core " + std::to_string(pinned.Core) + " (" + pinned.Why + "; disk interrupts on " +
           disks + ")";
}

}  // namespace Bench
