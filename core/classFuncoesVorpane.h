#pragma once
// Shared routines of the till: padding, rounding, checks, scrambling, log entry, grand total.

class TFuncoesVorpane {
public:
    virtual ~TFuncoesVorpane() = default;
};
