/*
 * Keeps the nozzle list, the promotional price of each nozzle and the operator's current choice.
 * Carrega must run first, since lookups and choices work on its list. A choice comes from a typed
 * number or from a list index, and both leave the padded number and the nozzle in step for the
 * texts and checks that read them.
 */
#include "fuel/EntradaBico.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/LocalizaPosto.h"
#include "core/registros/classBico.h"

ErroLeituraBombas::ErroLeituraBombas() : std::runtime_error(Texto().toStdString()) {}

QString ErroLeituraBombas::Texto()
{
    return QStringLiteral("Problemas na leitura das bombas. reinicie o sistemas para solucionar o problema.\r"
                          "Caso não solucione entre em contato com o suporte ZUV Informática.");
}

TEntradaBico::TEntradaBico() = default;
TEntradaBico::~TEntradaBico() = default;

void TEntradaBico::Carrega()
{
    bicos_ = DmPdvFisc()->BuscaFechamentoBicos();
    if (!bicos_)
        throw ErroLeituraBombas();
    // Filled in the order of the nozzle list, so one index serves both.
    promocoes_.clear();
    for (int i = 0; i < Quantidade(); ++i)
        promocoes_.push_back(DmPdvFisc()->BuscaPrecoPromocionalGrade(QString(), Bico(i).GetCodProd()));
}

int TEntradaBico::Quantidade() const
{
    return bicos_ ? bicos_->Count() : 0;
}

const TBico& TEntradaBico::Bico(int i) const
{
    return *bicos_->GetItem(i);
}

// An index outside the list, such as the -1 of IndiceDe, gives 0.
double TEntradaBico::PrecoPromocional(int i) const
{
    return i >= 0 && i < static_cast<int>(promocoes_.size()) ? promocoes_[static_cast<size_t>(i)] : 0;
}

// Compares addresses and not codes, so the pointer must come from this object's list; an equal
// copy gives -1.
int TEntradaBico::IndiceDe(const TBico* bico) const
{
    for (int i = 0; i < Quantidade(); ++i)
        if (&Bico(i) == bico)
            return i;
    return -1;
}

QString TEntradaBico::Completa(const QString& numero)
{
    return Funcoes()->PreencheZeros(numero.trimmed(), 2);
}

// Goes in two steps: the database turns the padded number into a stored code, which is then sought
// in the loaded list for the configured company.
const TBico* TEntradaBico::Localiza(const QString& numero) const
{
    if (!bicos_ || numero.trimmed().isEmpty())
        return nullptr;
    QString codBico;
    DmPdvFisc()->VerificaBico(Completa(numero), codBico);
    return LocalizaBico(*bicos_, codBico, ParamsEcf()->LocalConfig.CODEMPRESA);
}

bool TEntradaBico::Entra(const QString& numero, bool listaTemFoco)
{
    // Cleared before any check, so a refused entry never leaves the previous nozzle current. An
    // empty number accepted because the list has the focus also ends with no nozzle, so callers
    // must test Atual() even after true.
    atual_ = nullptr;
    numero_ = numero.trimmed();
    if (numero_.isEmpty()) {
        if (listaTemFoco)
            return true;
        MostraMensagem(QStringLiteral("O bico não pode ficar em branco !"), mtConfirmacao);
        return false;
    }
    numero_ = Completa(numero_);
    atual_ = Localiza(numero_);
    if (!atual_) {
        MostraMensagem(QStringLiteral("Bico não cadastrado !"), mtConfirmacao);
        numero_.clear();
        return false;
    }
    return true;
}

void TEntradaBico::Escolhe(int indice)
{
    if (indice < 0 || indice >= Quantidade())
        return;
    atual_ = &Bico(indice);
    numero_ = atual_->GetCodBico().mid(3, 2);
}

void TEntradaBico::Limpa()
{
    numero_.clear();
    atual_ = nullptr;
}

void TEntradaBico::ConfereDigitado(const QString& numero)
{
    const QString digitado = numero.trimmed().isEmpty() ? QString() : Completa(numero);
    // "5" typed over an entered "05" pads to the same number and keeps its nozzle. A number that
    // has no nozzle yet is looked up again.
    if (digitado == numero_ && (atual_ || digitado.isEmpty()))
        return;
    numero_ = digitado;
    atual_ = Localiza(numero_);
}

QString TEntradaBico::TextoCombustivel() const
{
    return atual_ ? atual_->GetCodProd() + QStringLiteral(" - ") + atual_->GetDescProd() : QString();
}

QString TEntradaBico::TextoTanque() const
{
    return atual_ ? atual_->GetCodTanque() + QStringLiteral(" - ") + atual_->GetDescTanque() : QString();
}
