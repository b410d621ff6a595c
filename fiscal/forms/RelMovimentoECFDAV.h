#pragma once
// TFRelMovimentoECFDAV, "Movimentação": the ECF sales and the DAVs of a period, item by
// item, in the text report's preview. The period fields, keys and checks are those of the
// issued-DAV report.
#include "fiscal/forms/RelGerenDAVEmitidos.h"

class QCheckBox;

class TFRelMovimentoECFDAV : public TFRelGerenDAVEmitidos {
    Q_OBJECT
public:
    explicit TFRelMovimentoECFDAV(QWidget* parent = nullptr);

    QCheckBox* CbEcf;
    QCheckBox* CbDAV;

protected:
    void Confirma() override;
};
