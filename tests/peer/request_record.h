// What a test server keeps of the requests it received: the latest kKept of them, each payload cut
// to kPayloadKept bytes (no client request is longer), and the count of every one that came, so
// that a client flooding the server cannot make it grow.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace peer {

template <class Request>
class RequestRecord {
public:
    static constexpr size_t kKept = 4096;
    static constexpr size_t kPayloadKept = 512;

    void Add(Request request) {
        if (request.payload.size() > kPayloadKept) request.payload.resize(kPayloadKept);
        if (kept_.size() == kKept) kept_.pop_front();
        kept_.push_back(std::move(request));
        ++total_;
    }
    // Every request that came, kept or not.
    uint64_t Total() const { return total_; }
    // The kept requests, oldest first.
    std::vector<Request> Kept() const { return {kept_.begin(), kept_.end()}; }
    // The kept requests among the first `count` that came.
    std::vector<Request> FirstOf(uint64_t count) const {
        const uint64_t firstKept = total_ - kept_.size();
        if (count <= firstKept) return {};
        const uint64_t n = std::min<uint64_t>(count - firstKept, kept_.size());
        return {kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(n)};
    }
    template <class Predicate>
    bool Any(Predicate matches) const {
        for (const Request& r : kept_)
            if (matches(r)) return true;
        return false;
    }

private:
    std::deque<Request> kept_;
    uint64_t total_ = 0;
};

}  // namespace peer
