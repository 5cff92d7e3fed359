#pragma once
// The outcome of an asynchronous platform call, handed to its continuation.
#include <string>
#include <vector>

namespace fr::platform {

struct TaskError {
    bool serviceError = false;  // raised by the service itself (it then names an error code)
    std::string codeName;       // "InvalidToken" ...
    std::string message;
};

struct TaskResult {
    enum class Status { Running, Completed, Canceled, Faulted };
    Status status = Status::Completed;
    std::vector<TaskError> errors;  // the flattened inner errors of a faulted task
    bool IsCompleted() const { return status == Status::Completed; }
    bool IsCanceled() const { return status == Status::Canceled; }
    bool IsFaulted() const { return status == Status::Faulted; }
};

}  // namespace fr::platform
