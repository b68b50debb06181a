#pragma once
#include <cstddef>

namespace quillon::testing {

// While one exists, every operator new of the process fails (bad_alloc, or null for the
// nothrow forms) once the bytes it has handed out since and not taken back would pass the
// budget: the way a process under `ulimit -v` runs out, with the same point of failure at
// every run. Only for test programs that link quillon_test_allocation_budget, which replaces
// the global operator new and delete.
class AllocationBudget {
public:
    explicit AllocationBudget(std::size_t bytes);
    ~AllocationBudget();
    AllocationBudget(const AllocationBudget&) = delete;
    AllocationBudget& operator=(const AllocationBudget&) = delete;

    // Whether an allocation has been refused since it was made.
    static bool Refused();
};

} // namespace quillon::testing
