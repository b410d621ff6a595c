/*
 * Turns a line read from a cheque, and the fields typed around it, into a TCheque. LeCodBarra
 * parses the line and uses the bank's stored layout to place the account, answering with either
 * the account or a question for the operator. The field checks answer std::nullopt when the field
 * holds and a refusal naming a field otherwise; Cliente also writes what it finds into the data it
 * receives. MontaCheque checks nothing itself, so the checks have to pass before it is called.
 */
#include "services/RegrasCapturaCheque.h"

#include "closing/kit/FabricaDialogos.h"
#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/ClassCliente.h"
#include "core/registros/classCheque.h"
#include "core/registros/classConfLeitor.h"
#include "core/registros/classEncerramento.h"
#include "services/RegrasConfLeitor.h"

#include <QtCore/QDate>

namespace {

RecusaCheque Recusa(const QString& texto, TipoMensagem tipo, CampoCheque campo)
{
    return RecusaCheque{texto, tipo, campo, false};
}

bool Vazio(const QString& texto)
{
    return texto.trimmed().isEmpty();
}

// Counts from the first date to the second, negative when the second comes first: 01/03/2024 to
// 31/03/2024 gives 30. A date that does not parse gives 0, the same answer as two equal dates, so
// Prazo cannot tell these cases apart.
qint64 DiasEntre(const QString& emissao, const QString& entrada)
{
    const QString formato = QStringLiteral("dd/MM/yyyy");
    const QDate de = QDate::fromString(emissao.trimmed(), formato);
    const QDate ate = QDate::fromString(entrada.trimmed(), formato);
    return de.isValid() && ate.isValid() ? de.daysTo(ate) : 0;
}

// With no printer or no sale in progress the answer is false, which leaves the upper limit in
// Valor in force.
bool VendaImportada()
{
    const TEncerramento* enc = ImpressoraFiscal() ? ImpressoraFiscal()->Encerramento() : nullptr;
    return enc && !enc->GetCodDav().trimmed().isEmpty();
}

} // namespace

QString TRegrasCapturaCheque::TextoConfigurar(const QString& banco)
{
    return QStringLiteral("O Banco ") + banco
           + QStringLiteral(" não está configurado para a leitora. Deseja configurar?");
}

QString TRegrasCapturaCheque::TextoLeiauteNaoDigito(const QString& banco, const QString& conta)
{
    // The three texts go in through a single arg() call, so a "%1" that happened to be in the bank
    // or account text would not be taken for a marker.
    return QStringLiteral("A configuração da leitora para o Banco %1 lê a conta \"%2\", que contém \"%3\", que não é "
                          "dígito. Deseja configurar?")
        .arg(banco, conta, QString(cmc7::NaoDigito(conta)));
}

LeituraCaptura TRegrasCapturaCheque::LeCodBarra(const QString& texto) const
{
    LeituraCaptura r;
    const cmc7::TResultado lido = cmc7::Le(texto);
    r.situacao = lido.situacao;
    r.leitura = lido.leitura;
    if (r.situacao != cmc7::Situacao::Lida)
        return r;
    r.nomeBanco = NomeBancoLido(r.leitura.banco);
    // Set ahead of the lookup so that the exits for a missing layout and for an account not placed
    // already carry the question. It is reworded for an account with a non-digit and cleared only
    // once the account is accepted.
    r.pergunta = TextoConfigurar(r.leitura.banco);
    TConfLeitor leiaute;
    DmPdvFisc()->BuscaConfLeitor(r.leitura.banco, leiaute);
    // The record starts out fresh, and a bank code still blank after the lookup is taken as no
    // layout stored.
    if (Vazio(leiaute.GetBanco()))
        return r;
    const QString conta = cmc7::ContaDoLeiaute(r.leitura.linha, leiaute);
    // A stored layout that does not place the account is as good as none: the operator
    // configures the bank again. One that takes a mark of the line would store it in the
    // account of every cheque of the bank (and send it to the bureau): the same, saying why.
    if (conta.isEmpty())
        return r;
    if (!cmc7::NaoDigito(conta).isNull()) {
        r.pergunta = TextoLeiauteNaoDigito(r.leitura.banco, conta);
        return r;
    }
    r.leitura.conta = conta;
    r.temLeiaute = true;
    r.pergunta.clear();
    return r;
}

QString TRegrasCapturaCheque::Prazo(const QString& emissao, const QString& entrada)
{
    const qint64 dias = DiasEntre(emissao, entrada);
    if (dias > 0)
        return QString::number(dias) + QStringLiteral(" Dias");
    if (dias == 0)
        return QStringLiteral("À Vista");
    return QString();
}

QString TRegrasCapturaCheque::DataMovimento()
{
    return ImpressoraFiscal()->DataMovimento().toString(QStringLiteral("dd/MM/yyyy"));
}

ResultadoCheque TRegrasCapturaCheque::CodBarra(const DadosCaptura& dados) const
{
    if (Vazio(dados.codBarra))
        return Recusa(QStringLiteral("O Código de Barra do Cheque não pode ficar vazio."), mtInformacao,
                      CampoCheque::Nenhum);
    return std::nullopt;
}

ResultadoCheque TRegrasCapturaCheque::Valor(const DadosCaptura& dados) const
{
    if (dados.valor <= 0)
        return Recusa(QStringLiteral("O valor do cheque tem que ser maior que 0(Zero)!"), mtAlerta, CampoCheque::Valor);
    // Both amounts are in cents: with 10000 remaining, 10000 passes and 10001 is refused. An
    // imported sale lifts only this upper limit; the test for zero above still applies to it.
    if (dados.valor > dados.restante && !VendaImportada())
        return Recusa(QStringLiteral("O Valor do Cheque Não pode ser maior que o Valor Restante!"), mtAlerta,
                      CampoCheque::Valor);
    return std::nullopt;
}

ResultadoCheque TRegrasCapturaCheque::Cliente(DadosCaptura& dados) const
{
    QString codigo = dados.codCliente.trimmed();
    // A search that comes back blank falls into the refusal below, the same as a code never given.
    if (codigo.isEmpty())
        codigo = DialogosFechamento::PesquisaClienteEncerramento.Abre().trimmed();
    if (codigo.isEmpty())
        return Recusa(QStringLiteral("O Cliente não foi informado."), mtAlerta, CampoCheque::CodCliente);
    const std::unique_ptr<TCliente> cliente = DmPdvFisc()->BuscaCliente(codigo);
    if (!cliente)
        return Recusa(QStringLiteral("Cliente não cadastrado."), mtInformacao, CampoCheque::CodCliente);
    // Code and name are overwritten by the record's, so a code that was typed ends up in the form
    // the database keeps.
    dados.codCliente = cliente->GetCodCliente();
    dados.nomeCliente = cliente->GetNome();
    // What the record lacks stays as typed: blanking it would refuse the cheque at every
    // "Ok" however the operator filled it.
    if (!Vazio(cliente->GetPessoaFJ()))
        dados.pessoa = cliente->GetPessoaFJ().trimmed();
    if (!Vazio(cliente->GetCGCCPF()))
        dados.cnpjCpf = ChequeValidator::SoDigitos(cliente->GetCGCCPF());
    if (!Vazio(cliente->GetFone()))
        dados.fone = cliente->GetFone();
    return std::nullopt;
}

// Text fields are mostly trimmed on the way in, but the dates, the phone and the reader's line are
// stored exactly as given. The caller owns the cheque returned.
std::unique_ptr<TCheque> TRegrasCapturaCheque::MontaCheque(const DadosCaptura& d)
{
    auto cheque = std::make_unique<TCheque>();
    cheque->SetBanco(d.codBanco.trimmed());
    cheque->SetNomeBanco(d.nomeBanco.trimmed());
    cheque->SetAgencia(d.agencia.trimmed());
    cheque->SetConta(d.conta.trimmed());
    cheque->SetNumCheque(d.numero.trimmed());
    cheque->SetDtEmissao(d.dtEmissao);
    cheque->SetDtEntrada(d.dtEntrada);
    // Cents become currency units here: 12345 is stored as 123.45.
    cheque->SetValor(d.valor / 100.0);
    cheque->SetCliente(d.codCliente.trimmed()); // the register keeps the drawee by code, as for a typed cheque
    cheque->SetTipoPessoa(d.pessoa.trimmed());
    cheque->SetCnpjCpf(ChequeValidator::SoDigitos(d.cnpjCpf));
    cheque->SetTelefone(d.fone);
    cheque->SetCmc7(d.codBarra);
    cheque->SetDtConta(d.dtConta);
    // Takes the characters at indexes 10 to 12 of the line as it stands, untrimmed, so a leading
    // blank would shift them. A line that ends earlier gives a shorter or empty text.
    cheque->SetCompensacao(d.codBarra.mid(10, 3));
    return cheque;
}
