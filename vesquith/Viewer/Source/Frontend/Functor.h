// A parameterless callback bound to one object and member function, handed to a renderer's
// animation trigger and called once when that animation ends; shared by the renderers and the
// front-end screens.
#pragma once

class IFunctor {
public:
    virtual ~IFunctor() = default;
    virtual void Call() = 0;
};

template <class T>
class Functor : public IFunctor {
public:
    using Member = void (T::*)();
    Functor() = default;
    Functor(T* object, Member member) : m_object(object), m_member(member) {}
    void Set(T* object, Member member) {
        m_object = object;
        m_member = member;
    }
    // An unbound functor does nothing.
    void Call() override {
        if (m_object && m_member) (m_object->*m_member)();
    }

private:
    T* m_object = nullptr;
    Member m_member = nullptr;
};
