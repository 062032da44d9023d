// System: the root of the class tree, the text type and the exception family.
#pragma once
#include <string>

using String = std::string;

class TObject {
public:
    TObject() = default;
    virtual ~TObject() = default;
    TObject(const TObject &) = delete;
    TObject &operator=(const TObject &) = delete;
    // The class name that code recognising classes by name sees ("TButton").
    virtual String ClassName() const { return "TObject"; }
};

class Exception : public std::exception {
public:
    explicit Exception(String message) : message_(std::move(message)) {}
    const String &Message() const { return message_; }
    void SetMessage(String message) { message_ = std::move(message); }
    const char *what() const noexcept override { return message_.c_str(); }
    virtual String ClassName() const { return "Exception"; }

private:
    String message_;
};
