#include "services/PreencheConsultaCDL.h"

#include "closing/kit/Telefone.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/registros/classCheque.h"
#include "core/registros/classParametrosCDL.h"

namespace cdl {
namespace {

// 1-based characters of a text, as the layouts count them.
QString Trecho(const QString& texto, int inicio, int fim)
{
    return texto.mid(inicio - 1, fim - inicio + 1);
}

// A date the cheque does not carry goes as the layout's date 0.
QDate DataOuZero(const QString& texto)
{
    try {
        return LeDataBr(texto);
    } catch (const ErroConversao&) {
        return {};
    }
}

void PreencheCmc7(const TCheque& cheque, TRequisicaoConsultaChequeCDL& r)
{
    const QString cmc7 = cheque.GetCmc7();
    // The area code and the number after it, eight digits or a mobile's nine.
    const QString fone = DigitosFone(cheque.GetTelefone());
    r.Campo(11) = QStringLiteral("C");
    r.Campo(18) = Trecho(cmc7, 2, 9);
    r.Campo(19) = Trecho(cmc7, 11, 20);
    r.Campo(20) = Trecho(cmc7, 22, 33);
    r.Campo(21) = QStringLiteral("1");
    // The amount in cents, whatever the locale's decimal separator.
    r.Campo(22) = QString::number(EmCentavos(cheque.GetValor()));
    r.DataDeposito = DataOuZero(cheque.GetDtEntrada());
    r.Campo(29) = fone.left(2);
    r.Campo(30) = fone.mid(2);
    r.DataAbertura = DataOuZero(cheque.GetDtConta());
    r.Campo(32) = cheque.GetCompensacao().isEmpty() ? Trecho(cmc7, 11, 13) : cheque.GetCompensacao();
}

void PreencheBanco(const TCheque& cheque, TRequisicaoConsultaChequeCDL& r)
{
    r.Campo(11) = QStringLiteral("D");
    r.Campo(12) = Trecho(cheque.GetBanco(), 2, 4);
    r.Campo(13) = cheque.GetAgencia();
    r.Campo(14) = cheque.GetConta();
    r.Campo(15) = cheque.GetDigConta();
    r.Campo(16) = cheque.GetNumCheque();
    r.Campo(17) = cheque.GetDigCheque();
}

} // namespace

TRequisicaoConsultaChequeCDL PreencheRequisicao(const TCheque& cheque, const QString& servico,
                                                const TParametrosCDL& params, bool sintetica)
{
    TRequisicaoConsultaChequeCDL r;
    r.Campo(1) = QStringLiteral("SPC100");
    r.Campo(2) = QStringLiteral("011");
    r.Campo(3) = params.Acesso;
    r.Campo(4) = QStringLiteral("20");
    r.Campo(5) = params.Operador;
    r.Campo(6) = params.Senha;
    // A cheque typed in the closing carries no person kind: its document's size tells.
    const bool cnpj = cheque.GetTipoPessoa() == QLatin1String("J")
                      || (cheque.GetTipoPessoa().isEmpty() && cheque.GetCnpjCpf().trimmed().size() == 14);
    r.Campo(7) = cnpj ? QStringLiteral("2") : QStringLiteral("1");
    r.Campo(8) = cheque.GetCnpjCpf();
    r.Campo(10) = servico;
    r.Campo(26) = QStringLiteral("0");
    if (servico == QLatin1String(kServicoGarantia))
        PreencheCmc7(cheque, r);
    else if (!cheque.GetBanco().isEmpty())
        PreencheBanco(cheque, r);
    r.Campo(33) = sintetica ? QStringLiteral("S") : QStringLiteral("A");
    return r;
}

} // namespace cdl
