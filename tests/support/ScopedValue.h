// Sets a variable (a global flag or colour of the library) for one scope and
// puts the old value back when the scope ends, also when a test fails out of it.
#pragma once

template <typename T> class TScopedValue {
public:
    TScopedValue(T &Variable, T Value) : variable_(Variable), old_(Variable) { Variable = Value; }
    ~TScopedValue() { variable_ = old_; }
    TScopedValue(const TScopedValue &) = delete;
    TScopedValue &operator=(const TScopedValue &) = delete;

private:
    T &variable_;
    T old_;
};
