#pragma once
// The checkout scale as the item validation reads it: the weight, or 0 when nothing
// usable was read. A P05 scale that answers with a status letter stores it in the
// controller's scale status instead.
class TBalanca {
public:
    virtual ~TBalanca() = default;
    virtual double LePeso() { return 0.0; }
};
