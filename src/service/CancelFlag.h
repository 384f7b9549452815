#pragma once

#include <atomic>
#include <memory>

namespace zorvat::service {

/// A request to stop long work, set from one thread and read by another. Copies share
/// one flag.
class CancelFlag {
public:
    void request() { m_flag->store(true); }
    bool isRequested() const { return m_flag->load(); }
    void reset() { m_flag->store(false); }

private:
    std::shared_ptr<std::atomic_bool> m_flag = std::make_shared<std::atomic_bool>(false);
};

} // namespace zorvat::service
