#include "fiscal/forms/DialogoArquivoFiscal.h"

#include "core/config/Contexto.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classEmpresa.h"
#include "fiscal/forms/CamposFiscaisForms.h"
#include "fiscal/forms/GuardaTrabalho.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>

TDialogoArquivoFiscal::TDialogoArquivoFiscal(QWidget* parent) : PosDialog(parent)
{
    // Wide enough for the whole caption.
    setMinimumWidth(400);
    EdtInscMunicipal = NovoCampoInscMunicipal(this);
    Barra = NovaBarra(this);
    // A missing branch record is refused when a file is asked for, with its own message.
    filial_ = DmPdvFisc() ? DmPdvFisc()->BuscaFilial() : nullptr;
    if (filial_)
        EdtInscMunicipal->setText(filial_->GetInscMunicipal().left(14));
}

TDialogoArquivoFiscal::~TDialogoArquivoFiscal() = default;

bool TDialogoArquivoFiscal::ExecutaGeracao(std::initializer_list<QWidget*> botoes,
                                           const std::function<void(const std::function<void(int, int)>&)>& trabalho)
{
    return ExecutaTrabalho(botoes, Barra,
                           [&] { trabalho([this](int feitas, int total) { AvancaBarra(Barra, feitas, total); }); });
}
