#pragma once
// TFGeraArqEletronicoDAV, "Arquivo Eletrônico de DAV Emitidos": the issued-DAV file of a
// period, with the report dialog's period, keys and checks, the municipal registration
// (focused first) and a progress bar.
#include "fiscal/forms/RelGerenDAVEmitidos.h"

#include <memory>

class QProgressBar;
class TFilial;

class TFGeraArqEletronicoDAV : public TFRelGerenDAVEmitidos {
    Q_OBJECT
public:
    explicit TFGeraArqEletronicoDAV(QWidget* parent = nullptr);
    ~TFGeraArqEletronicoDAV() override;

protected:
    void Confirma() override;
    QWidget* CampoInicial() const override;

private:
    QLineEdit* EdtInscMunicipal;
    QProgressBar* Barra;
    std::unique_ptr<TFilial> filial_;
};
