// Exception.h: the failures the class library and the code above it raise.
//   Exception          a failure with a UTF-8 message text
//   EInvalidOperation  an operation not allowed in the object's state
//   EInvalidGraphic    picture bytes that cannot be read
//   EOutOfResources    the window system has no more of something (timers)
#pragma once

#include <exception>
#include <string>

namespace vcl {

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const noexcept { return message_; }

private:
    std::string message_;
};

class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};

class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

class EOutOfResources : public Exception {
public:
    using Exception::Exception;
};

}  // namespace vcl
