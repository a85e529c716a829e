// A parameterless callback bound to one object and member function, handed to a renderer's
// animation trigger and called once when that animation ends.
#pragma once

class IFunctor {
public:
    virtual ~IFunctor() = default;
    virtual void Call() = 0;
};

template <class T>
class Functor : public IFunctor {
public:
    Functor(T* object, void (T::*function)()) : m_object(object), m_function(function) {}
    void Call() override { (m_object->*m_function)(); }

private:
    T* m_object;
    void (T::*m_function)();
};
