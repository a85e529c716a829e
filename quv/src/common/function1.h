// A callable object that binds a function to a stored copy of its argument, as an object of
// the caller's base class B. The by-address form hands the function the address of the stored
// copy, so a draw call's argument record is read in place.
#pragma once

namespace quv::common {

template <class B, class R>
class CallableBase : public B {
public:
    virtual R Call() = 0;
};

template <class B, class R, class A, bool kByAddress = false>
class Function1 : public CallableBase<B, R> {
public:
    using Func = R (*)(A);

    Function1(Func f, const A& a) : m_f(f), m_a(a) {}

    R Call() override { return m_f(m_a); }

private:
    Func m_f;
    A m_a;
};

template <class B, class R, class A>
class Function1<B, R, A, true> : public CallableBase<B, R> {
public:
    using Func = R (*)(A*);

    Function1(Func f, const A& a) : m_f(f), m_a(a) {}

    R Call() override { return m_f(&m_a); }

private:
    Func m_f;
    A m_a;
};

}  // namespace quv::common
