#pragma once
// A component with named operations that can be called later by name: once, repeatedly, or
// cancelled by name; and simple routines that wait and then go on.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class Behaviour : public Component {
public:
    // Delayed calls of this component's own operations, by name (see bindOperation).
    // They count scaled game time and go on while the component is disabled; retiring the
    // object (destroy, or back to the pool) cancels them.
    void invoke(std::string_view operation, float delay);
    void invokeRepeating(std::string_view operation, float delay, float rate);
    void cancelInvoke(std::string_view operation);
    void cancelInvoke();
    bool isInvoking(std::string_view operation) const;
    bool isInvoking() const;

    // Runs `step` after `seconds` of game time, unless the object leaves the hierarchy's
    // active part first (like a coroutine that waits and then continues).
    void startRoutine(float seconds, std::function<void()> step);

    // The operation bound under `name`, or nullptr.
    std::function<void()>* findOperation(std::string_view name);

protected:
    // Makes `operation` reachable by invoke("name", ...). Call it in the constructor.
    void bindOperation(std::string name, std::function<void()> operation);

private:
    friend class Scheduler;
    // The place of the operation bound under `name` (it keeps it for good), or -1.
    int operationIndex(std::string_view name) const;
    std::function<void()>& operationAt(int index) { return operations_[size_t(index)].call; }

    struct Operation {
        std::string name;
        std::function<void()> call;
    };
    std::vector<Operation> operations_;
    int firstEntry_ = -1;  // the scheduler's first live entry of this behaviour, or -1
};

}  // namespace engine
