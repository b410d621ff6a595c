/*
 * Decides whether the serial, phone and contract typed for one item may be accepted. PreparaCampos
 * gives the starting state of the fields, ValidaSerial asks the database about the serial, and
 * ValidaOperacao runs the phone, authorisation and contract checks in a fixed order. Failures go
 * through Falha, which keeps the field for Foco and shows the message. The rules read the item,
 * the sale queue and the parameters without changing them; foco_ is the one thing they write.
 */
#include "closing/pesquisas/SerialRules.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classProduto.h"

namespace {

constexpr int kOperacaoSemLimiteFone = 10;

const TSerial* SerialDe(const TProduto& p)
{
    return p.GetSerial();
}

// An item without a serial record counts as having an empty contract.
QString ContratoDe(const TProduto& p)
{
    const TSerial* s = SerialDe(p);
    return s ? s->GetContrato() : QString();
}

} // namespace

const QString SerialRules::kTelefoneVazio = QStringLiteral("(  )    -    ");

// The three objects are kept by reference and must outlive the rules.
SerialRules::SerialRules(const TProduto& item, const TColProdutos& fila, const TParamsEcf& params)
    : item_(item), fila_(fila), params_(params)
{
}

bool SerialRules::EhCelular(const TProduto& p) const
{
    return p.EhCelular(params_.ParaWEB.GrupoProdCel);
}

bool SerialRules::EhChip(const TProduto& p) const
{
    return p.EhChip(params_.ParaWEB.ProdutosChip);
}

bool SerialRules::EhServico() const
{
    return item_.EhServPacoteDados(params_.ParaWEB.ServPacoteDados)
           || item_.EhServClaroPoc(params_.ParaWEB.ServClaroPoc);
}

bool SerialRules::EhPortabilidade() const
{
    return item_.EhServPortabilidade(params_.ParaWEB.ServPortabilidade);
}

// Gives false in every case, so a check can end with "return Falha(...)". An empty message sets
// just the field, for callers whose inner check has already told the operator what is wrong.
bool SerialRules::Falha(CampoSerial campo, const QString& mensagem)
{
    foco_ = campo;
    if (!mensagem.isEmpty())
        MostraMensagem(mensagem, mtInformacao);
    return false;
}

TPreparacaoSerial SerialRules::PreparaCampos() const
{
    TPreparacaoSerial r;
    r.tamanhoContrato = item_.EhRefidelizacao() ? 20 : 8;
    r.rotuloContrato = item_.EhRefidelizacao() ? QStringLiteral("Número de Autorização") : QStringLiteral("Contrato");
    r.telefoneEContrato = item_.GetCodTVenda() != QLatin1String("1099");
    // Without chip products configured, the portability and chip steps are both skipped and the
    // serial field stays enabled.
    if (params_.ParaWEB.ProdutosChip.isEmpty())
        return r;
    if (EhPortabilidade())
        r.serial = false;
    if (!EhChip(item_))
        return r;
    // The chip goes with the last phone line still in the sale.
    for (int i = fila_.NumeroItens() - 1; i >= 0; --i) {
        const TProduto& anterior = *fila_.GetItem(i);
        // Cancelled items and those that need no phone are passed over; the first other item from
        // the end decides, whatever it is.
        if (anterior.GetCancelado() || anterior.DispensaTelefone())
            continue;
        const TSerial* s = SerialDe(anterior);
        // Nothing is copied if that item is itself a chip or has no contract. The search still
        // ends there, so a chip is not tied to a line further back.
        if (!EhChip(anterior) && s && !s->GetContrato().isEmpty()) {
            r.telefone = s->GetTelefone();
            // For a re-subscription the authorisation number takes the place of the contract.
            r.contrato = anterior.EhRefidelizacao() ? s->GetAutorizacaoFidelizacao() : s->GetContrato();
        }
        break;
    }
    return r;
}

// Asks for availability first and for age second. Success leaves foco_ untouched, so Foco has a
// meaning only after a failure.
bool SerialRules::ValidaSerial(const QString& serial)
{
    if (serial.trimmed().isEmpty())
        return Falha(CampoSerial::Serial, QStringLiteral("O número do serial deverá ser informado"));
    TDmPdvFisc& banco = *DmPdvFisc();
    if (!banco.VerificaNumeroSerie(item_.GetCodProd(), serial))
        return Falha(CampoSerial::Serial, QStringLiteral("Serial ") + serial
                                              + QStringLiteral(" não disponível ou em processo de transferência"));
    if (banco.VerificaOrdemNumeroSerie(item_.GetCodProd(), params_.LocalConfig.CODEMPRESA, serial))
        return true;
    // The serial has already been refused here; the setting just picks the wording. With 3 the
    // message speaks of the 3 oldest serials, below 2 of the oldest one.
    const int antigos = params_.ParaWEB.VenderSerialAntigo;
    if (antigos < 2)
        return Falha(CampoSerial::Serial,
                     QStringLiteral("O Serial ") + serial + QStringLiteral(" não é o mais antigo."));
    return Falha(CampoSerial::Serial,
                 QStringLiteral("O Serial %1 não está entre os %2 seriais mais antigos.").arg(serial).arg(antigos));
}

bool SerialRules::ValidaOperacao(const TCamposSerial& campos)
{
    foco_ = CampoSerial::Nenhum;
    const bool servico = EhServico() || EhPortabilidade();
    // An item with no plan type has nothing to check, unless it is a service or a portability.
    if (item_.GetTipoPlano().isEmpty() && !servico)
        return true;
    if (item_.EhAcessorio(params_.ParaWEB.GrupoAcessorios))
        return true;
    if (ContratoRepetido(campos))
        return Falha(CampoSerial::Contrato);
    if (item_.EhMigracaoPrePago() && item_.TipoPlanoZero())
        return Falha(CampoSerial::Nenhum, QStringLiteral("Para esta operação o plano deve ser Pré-Pago"));
    if (item_.EhRefidelizacao() && campos.contrato.isEmpty())
        return Falha(CampoSerial::Contrato,
                     QStringLiteral("Para refidelização você deverá informar o número da autorização"));
    // The inner check has shown its message and Falha here just repeats the field; the same goes
    // for the authorisation and the repeated contract.
    if (!ValidaTelefone(campos))
        return Falha(CampoSerial::Telefone);
    if (!ValidaAutorizacao(campos))
        return Falha(CampoSerial::Contrato);
    if (params_.ParaWEB.ProdutosChip.isEmpty())
        return true;
    if (item_.DispensaTelefone() && !servico)
        return true;
    // An empty phone gets this far when ValidaTelefone let an item without operation pass; for the
    // others its blanks were refused there.
    if (campos.telefone == kTelefoneVazio)
        return Falha(CampoSerial::Telefone,
                     QStringLiteral("Para esta operação você deverá informar o número do telefone"));
    return ValidaContrato(campos);
}

bool SerialRules::ValidaTelefone(const TCamposSerial& campos)
{
    if (item_.SemOperacao() && !EhServico())
        return true;
    const QString& fone = campos.telefone;
    // A complete phone has at least the 13 characters of the empty mask and no blank left in it.
    if (fone.size() < kTelefoneVazio.size() || fone.contains(u' '))
        return Falha(CampoSerial::Telefone, QStringLiteral("O número do telefone está incompleto !"));
    if (fone.mid(1, 2).contains(u' '))
        return Falha(CampoSerial::Telefone, QStringLiteral("O número do DDD está incompleto !"));
    const int inferior = params_.ParaTlm.LimiteInferiorFone;
    const int superior = params_.ParaTlm.LimiteSuperiorFone;
    // A limit of 0 at either end turns the range check off.
    if (inferior == 0 || superior == 0 || EhPortabilidade() || item_.GetOperacao() == kOperacaoSemLimiteFone)
        return true;
    bool numero = false;
    // Takes the two digits after the area code: "(11)2345-6789" gives 23, which passes with limits
    // of 20 and 59. Unreadable text counts as 0.
    int inicio = fone.mid(4, 2).toInt(&numero);
    if (!numero)
        inicio = 0;
    if (inicio < inferior || inicio > superior)
        return Falha(CampoSerial::Telefone, QStringLiteral("Número de telefone inválido !"));
    return true;
}

bool SerialRules::ValidaAutorizacao(const TCamposSerial& campos)
{
    if (!item_.EhRefidelizacao() || Funcoes()->VerificaNumerico(campos.contrato))
        return true;
    return Falha(CampoSerial::Contrato,
                 QStringLiteral("Número de autorização inválido !\rDeve ser informado somente números"));
}

bool SerialRules::ValidaContrato(const TCamposSerial& campos)
{
    if (item_.EhServPacoteDados(params_.ParaWEB.ServPacoteDados))
        return true;
    // Plan type "1" needs no contract, except in the operation that is also free of the phone
    // limits.
    if (item_.GetTipoPlano() == QLatin1String("1") && item_.GetOperacao() != kOperacaoSemLimiteFone)
        return true;
    const QString contrato = campos.contrato.trimmed();
    if (contrato.isEmpty())
        return Falha(CampoSerial::Contrato,
                     QStringLiteral("Para esta operação você deverá informar o número do contrato"));
    const int minimo = params_.ParaWEB.TamanhoContrato;
    if (contrato.size() < minimo)
        return Falha(CampoSerial::Contrato,
                     QStringLiteral("O número de contrato deverá conter no mínimo %1 dígitos").arg(minimo));
    return true;
}

// mesmoTipo chooses which queued items are compared. The loop goes on after a match so that each
// one is reported, by its place in the queue counted from 1.
bool SerialRules::Repete(const QString& contrato, bool (SerialRules::*mesmoTipo)(const TProduto&) const)
{
    bool repetido = false;
    for (int i = 0; i < fila_.NumeroItens(); ++i) {
        const TProduto& outro = *fila_.GetItem(i);
        if (!(this->*mesmoTipo)(outro) || outro.GetCancelado() || ContratoDe(outro) != contrato)
            continue;
        MostraMensagem(QStringLiteral("Contrato Já Informado no Item: %1").arg(i + 1), mtInformacao);
        repetido = true;
    }
    return repetido;
}

// Phones are compared with phones and chips with chips, because PreparaCampos copies a phone's
// contract to the chip sold with it; a comparison across kinds would refuse that pair.
bool SerialRules::ContratoRepetido(const TCamposSerial& campos)
{
    if (campos.contrato.isEmpty() || item_.EhRefidelizacao())
        return false;
    bool repetido = false;
    if (EhCelular(item_))
        repetido = Repete(campos.contrato, &SerialRules::EhCelular);
    if (EhChip(item_) && item_.TVenda1033a1035ComOperacao())
        return repetido;
    // Repete stands first in the || so that its messages appear even when a phone has already
    // matched.
    if (EhChip(item_))
        repetido = Repete(campos.contrato, &SerialRules::EhChip) || repetido;
    return repetido;
}
