#pragma once
// A caller that handles a driver's failures itself switches the driver's messages off for
// a few calls (the closing of pending vouchers); the previous setting comes back when the
// scope ends, also when a call raises.
class TZuvImp;

class TMensagensDesligadas {
public:
    explicit TMensagensDesligadas(TZuvImp& driver);
    ~TMensagensDesligadas();
    TMensagensDesligadas(const TMensagensDesligadas&) = delete;
    TMensagensDesligadas& operator=(const TMensagensDesligadas&) = delete;

private:
    TZuvImp& driver_;
    bool anterior_;
};
