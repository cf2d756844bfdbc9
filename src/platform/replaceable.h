#pragma once

// A process-wide service with a real implementation that tests replace for a
// scope: the desktop shell, the dialogs, the program launcher.

namespace kavel {

template <typename Service, typename Real>
class Replaceable {
public:
    static Service& Current() { return *Slot(); }

    // Routes the service to `replacement` for the lifetime of the object.
    class Scope {
    public:
        explicit Scope(Service& replacement) : m_previous(Slot()) { Slot() = &replacement; }
        ~Scope() { Slot() = m_previous; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Service* m_previous;
    };

private:
    static Service*& Slot()
    {
        static Real real;
        static Service* current = &real;
        return current;
    }
};

}  // namespace kavel
