#pragma once
// A step the status line names only while it runs. Once it ends, returned or thrown, the line
// shows the till's idle status (what the sale screen shows between sales: "Caixa Livre!", or
// the pending Z, the closed day, the coupon whose closing waits), so that neither the step that
// follows nor a box telling how it went sits under a step that is over.
class TStatusDoPasso {
public:
    explicit TStatusDoPasso(int codigo);
    ~TStatusDoPasso();
    TStatusDoPasso(const TStatusDoPasso&) = delete;
    TStatusDoPasso& operator=(const TStatusDoPasso&) = delete;
};
