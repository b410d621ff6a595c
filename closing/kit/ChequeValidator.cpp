/*
 * Checks the data of a cheque and answers either nullopt, meaning accepted, or a refusal with its
 * text, message type and the field at fault. Confere chains Restricoes, Obrigatorios and Valor and
 * stops at the first refusal; it calls neither Documento nor FormaPagto, which callers must run
 * themselves. Documento is the one check that changes the data, completing the person type and the
 * issuer. Warnings that do not refuse are shown from inside the checks, so these are not silent
 * tests.
 */
#include "closing/kit/ChequeValidator.h"

#include "closing/kit/MensagensFechamento.h"
#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/ClassCliente.h"
#include "core/registros/classFormaPagto.h"

#include <QtCore/QDate>

namespace {

RecusaCheque Recusa(const QString& texto, TipoMensagem tipo, CampoCheque campo, bool limpa = false)
{
    return RecusaCheque{texto, tipo, campo, limpa};
}

std::optional<QDate> LeData(const QString& texto)
{
    // The text must match the format exactly and be a real day: "1/2" or a 31st of February gives
    // nullopt.
    const QDate data = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid())
        return std::nullopt;
    return data;
}

bool Vazio(const QString& texto)
{
    return texto.trimmed().isEmpty();
}

} // namespace

QString ChequeValidator::Prazo(const QString& emissao, const QString& entrada)
{
    const std::optional<QDate> de = LeData(emissao);
    const std::optional<QDate> ate = LeData(entrada);
    // A missing or unreadable date counts as 0 days and so reads as "À Vista.". From the 1st to
    // the 31st gives "30 Dias."; an entry date before the issue date gives an empty text.
    const qint64 dias = de && ate ? de->daysTo(*ate) : 0;
    if (dias > 0)
        return QString::number(dias) + QStringLiteral(" Dias.");
    if (dias == 0)
        return QStringLiteral("À Vista.");
    return QString();
}

QString ChequeValidator::SoDigitos(const QString& documento)
{
    QString digitos = documento;
    // Only these three signs are removed: "123.456.789-00" becomes "12345678900", while letters
    // and inner spaces stay and count in the length.
    for (const char* sinal : {"-", "/", "."})
        digitos.remove(QLatin1String(sinal));
    return digitos.trimmed();
}

ResultadoCheque ChequeValidator::Pessoa(const QString& pessoa) const
{
    if (Vazio(pessoa))
        return Recusa(QStringLiteral("O tipo de pessoa não pode ficar em branco !"), mtInformacao, CampoCheque::Pessoa);
    // The comparison is case-sensitive, so a lower-case "f" is refused.
    if (pessoa != QLatin1String("F") && pessoa != QLatin1String("J"))
        return Recusa(QStringLiteral("Tipo de pessoa inválido !"), mtInformacao, CampoCheque::Pessoa, true);
    return std::nullopt;
}

ResultadoCheque ChequeValidator::Documento(DadosCheque& dados) const
{
    const QString digitos = SoDigitos(dados.cnpjCpf);
    // The person type is checked before the document, and a refusal here empties the typed
    // document as well.
    if (ResultadoCheque recusa = Pessoa(dados.pessoa)) {
        dados.cnpjCpf.clear();
        return recusa;
    }
    // With "S" an empty or invalid document is refused. With another value an invalid one only
    // shows a message and the check goes on, but an exception from ValidaCpfCnpj refuses in both
    // cases.
    const bool bloqueia = ParamsEcf()->ParaCad.BloqCgcInvCli == QLatin1String("S");
    if (bloqueia && digitos.isEmpty())
        return Recusa(QStringLiteral("CNPJ/CPF não pode ficar em branco !"), mtInformacao, CampoCheque::CnpjCpf);
    // The length overrides the type typed: 11 characters make it "F" even if "J" was given, and 14
    // make it "J". Other lengths keep the typed type for the validation.
    if (digitos.size() == 11)
        dados.pessoa = QStringLiteral("F");
    else if (digitos.size() == 14)
        dados.pessoa = QStringLiteral("J");
    const bool fisica = dados.pessoa == QLatin1String("F");
    bool valido = false;
    try {
        valido = Funcoes()->ValidaCpfCnpj(digitos, dados.pessoa);
    } catch (const std::exception&) {
        return Recusa(fisica ? QStringLiteral("O CPF informado é inválido.")
                             : QStringLiteral("O CGC informado é inválido."),
                      mtInformacao, CampoCheque::CnpjCpf);
    }
    if (!valido) {
        const QString texto = fisica ? QStringLiteral("CPF Inválido!") : QStringLiteral("CGC Inválido!");
        if (bloqueia)
            return Recusa(texto, mtInformacao, CampoCheque::CnpjCpf, true);
        Informa(texto);
    }
    // The issuer is looked up only while there is no customer code, so a customer already chosen
    // is not replaced.
    if (Vazio(dados.codCliente))
        PreencheEmitente(dados, digitos);
    return std::nullopt;
}

// A document that matches no customer and no earlier cheque leaves the typed fields alone:
// looking up the empty code would fill them from whoever is stored under "00000000".
void ChequeValidator::PreencheEmitente(DadosCheque& dados, const QString& digitos) const
{
    QString codigo;
    DmPdvFisc()->BuscaCodigoEmitente(digitos, codigo);
    if (Vazio(codigo))
        return;
    const std::unique_ptr<TCliente> cliente = DmPdvFisc()->BuscaCliente(codigo);
    if (!cliente)
        return;
    // Code and name are replaced in every case, while the fields below change only when the
    // customer has a value, so blanks in the record do not erase what was typed.
    dados.codCliente = cliente->GetCodCliente();
    dados.nomeCliente = cliente->GetNome();
    if (!Vazio(cliente->GetPessoaFJ()))
        dados.pessoa = cliente->GetPessoaFJ();
    if (!Vazio(cliente->GetCGCCPF()))
        dados.cnpjCpf = cliente->GetCGCCPF();
    if (!Vazio(cliente->GetFone()))
        dados.fone = cliente->GetFone();
}

ResultadoCheque ChequeValidator::Restricoes(const DadosCheque& dados) const
{
    const TParamsEcf& p = *ParamsEcf();
    const QString digitos = SoDigitos(dados.cnpjCpf);
    const QString devolvido = p.ParamEcf.ClienteChequeDevolvido;
    // "N" skips the query. When there are returned cheques, "P" refuses and "S" shows the message
    // and then needs a release; other values let the cheque pass.
    if (devolvido != QLatin1String("N") && !DmPdvFisc()->VerificaSemChequeDevolvido(digitos)) {
        const QString texto = QStringLiteral("O CNPJ/CPF informado consta(m) cheque(s) devolvido(s)!");
        if (devolvido == QLatin1String("P"))
            return Recusa(texto, mtInformacao, CampoCheque::CnpjCpf);
        if (devolvido == QLatin1String("S")) {
            Informa(texto);
            // The reason was already shown by Informa, so this refusal carries an empty text.
            if (!ControlePDV()->SolicitaLiberacao())
                return Recusa(QString(), mtInformacao, CampoCheque::CnpjCpf);
        }
    }
    const QString atraso = p.ParaFat.ClienteAtrasoNF;
    // "0" skips the query, and a true answer means nothing is overdue. Otherwise "1" refuses, "2"
    // only warns and "3" warns and needs a release; a value outside these passes without a
    // message.
    if (atraso == QLatin1String("0") || DmPdvFisc()->VerificaSacadoSemAtraso(digitos))
        return std::nullopt;
    const QString debito = QStringLiteral("O Cliente ") + dados.nomeCliente + QStringLiteral(" está em Débito!");
    if (atraso == QLatin1String("2"))
        Alerta(debito);
    else if (atraso == QLatin1String("1"))
        return Recusa(debito + QStringLiteral("\rNão será possível gerar Receber para o Cliente."), mtInformacao,
                      CampoCheque::CnpjCpf);
    else if (atraso == QLatin1String("3")) {
        Alerta(debito + QStringLiteral("\rInforme a senha para liberação."));
        if (!ControlePDV()->SolicitaLiberacao())
            return Recusa(QString(), mtAlerta, CampoCheque::CnpjCpf);
    }
    return std::nullopt;
}

ResultadoCheque ChequeValidator::CodBanco(const DadosCheque& dados) const
{
    if (Vazio(dados.codBanco))
        return Recusa(QStringLiteral("O Código do Banco não pode ficar em Branco!"), mtAlerta, CampoCheque::CodBanco);
    return std::nullopt;
}

ResultadoCheque ChequeValidator::Obrigatorios(const DadosCheque& dados) const
{
    if (ResultadoCheque recusa = CodBanco(dados))
        return recusa;
    // The rows hold references into dados, so the table must not outlive this call. Their order
    // decides which blank field is reported first, after the bank code.
    const struct {
        const QString& texto;
        const char* mensagem;
        CampoCheque campo;
    } campos[] = {
        {dados.agencia, "O Codigo da Agencia não pode ficar em Branco!", CampoCheque::Agencia},
        {dados.conta, "O Campo Conta não pode ficar em Branco!", CampoCheque::Conta},
        {dados.nomeBanco, "O Nome do Banco não pode ficar em Branco!", CampoCheque::NomeBanco},
        {dados.numero, "O Número do Cheque não pode ficar em Branco!", CampoCheque::Numero},
    };
    for (const auto& c : campos)
        if (Vazio(c.texto))
            return Recusa(QString::fromUtf8(c.mensagem), mtAlerta, c.campo);
    return std::nullopt;
}

// An altered cheque counts only by what it adds, so lowering one never gives change. The
// term is read from the dates as they are now, whatever key left the last date.
ResultadoCheque ChequeValidator::Valor(const DadosCheque& dados, const SituacaoCheque& situacao) const
{
    if (dados.valor <= 0)
        return Recusa(QStringLiteral("O valor do cheque tem que ser maior que 0(Zero)!"), mtAlerta, CampoCheque::Valor);
    // With 5000 remaining, raising a cheque from 8000 to 10000 counts 2000 and passes, while a new
    // cheque of 10000 goes on to the change rules below.
    const qint64 conta = situacao.alterando ? dados.valor - situacao.valorAntigo : dados.valor;
    if (situacao.restante >= conta)
        return std::nullopt;
    // These rules apply only when the cheque exceeds the remaining amount: "T" allows change for
    // any cheque, "S" only for one at sight, and other values refuse.
    const QString troco = ParamsEcf()->ParamEcf.PermiteTrocoCheque;
    if (troco == QLatin1String("T"))
        return std::nullopt;
    // Relies on the wording of Prazo: "À Vista." matches, "30 Dias." does not. A missing date
    // therefore counts as at sight, and an entry date before the issue date does not.
    const bool aVista = Prazo(dados.dtEmissao, dados.dtEntrada).contains(QStringLiteral("VISTA"), Qt::CaseInsensitive);
    if (troco == QLatin1String("S") && aVista)
        return std::nullopt;
    return Recusa(troco == QLatin1String("N") ? QStringLiteral("Não é permitido gerar troco com Cheque.")
                                              : QStringLiteral("Não é permitido gerar troco com Cheque pré-datado."),
                  mtAlerta, CampoCheque::Valor);
}

ResultadoCheque ChequeValidator::FormaPagto(const DadosCheque& dados, const TFormaPagto* forma) const
{
    // The dates are compared as trimmed text, not as dates. Without a payment form, or with one
    // that does not demand cheques at sight, there is nothing to check.
    if (!forma || !forma->GetChequeSomenteAVista() || dados.dtEmissao.trimmed() == dados.dtEntrada.trimmed())
        return std::nullopt;
    return Recusa(QStringLiteral("A Forma de Pagamento ") + forma->GetDescricao()
                      + QStringLiteral(" só permite cheque à vista."),
                  mtInformacao, CampoCheque::DtEntrada, true);
}

ResultadoCheque ChequeValidator::Confere(const DadosCheque& dados, const SituacaoCheque& situacao) const
{
    // Restricoes may show messages and ask for a release, so calling Confere again repeats them,
    // even when the earlier refusal was only for a blank field.
    if (ResultadoCheque recusa = Restricoes(dados))
        return recusa;
    if (ResultadoCheque recusa = Obrigatorios(dados))
        return recusa;
    return Valor(dados, situacao);
}
