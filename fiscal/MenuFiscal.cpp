/*
 * Carries out the fiscal menu's printing and file actions through the till control, the fiscal
 * printer driver and the database module. The identification report is built as plain text lines
 * from the settings and the machines' serials, then printed as a management report. The X reading
 * is combined with the day's extra reports in the order the driver asks for, and fiscal-memory
 * readings go to a file through a function the caller supplies. Status messages are set around the
 * slow steps.
 */
#include "fiscal/MenuFiscal.h"

#include "closing/caixa/RelatorioDia.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "fiscal/ArquivoFiscal.h"

#include <initializer_list>
#include <utility>

namespace fiscal {

namespace {

const QString kIgual(40, QLatin1Char('='));

// A section's heading between two rules, then its "LABEL: value" lines.
void Secao(QStringList& l, const QString& titulo, std::initializer_list<std::pair<const char*, QString>> campos)
{
    l << kIgual << titulo << kIgual;
    for (const auto& [rotulo, valor] : campos)
        l << QLatin1String(rotulo) + QStringLiteral(": ") + valor;
}

} // namespace

QStringList LinhasIdentificacao(const TParamDadosAplicativo& d, const QStringList& series)
{
    QStringList l;
    Secao(l, QStringLiteral("        IDENTIFICACAO DO PAF-ECF        "), {{"NUMERO DO LAUDO", d.LAUDO}});
    // CIDADEUF is cut by position, so a shorter city must be padded to 14 characters: "CURITIBA",
    // six blanks and "PR" give "PR" as the state.
    Secao(l, QStringLiteral("     DADOS DA EMPRESA DESENVOLVEDORA    "),
          {{"EMPRESA", d.RAZAOSOCIAL},
           {"CNPJ", d.CNPJ},
           {"ENDERECO", d.ENDERECO},
           {"BAIRRO", d.BAIRRO},
           {"CIDADE", d.CIDADEUF.left(14) + QStringLiteral(" - UF: ") + d.CIDADEUF.mid(14, 2)},
           {"CEP", d.CEP},
           {"TELEFONE", d.TELEFONE},
           {"CONTATO", d.PESSOACONTATO}});
    Secao(l, QStringLiteral("       DADOS DO APLICATIVO FISCAL       "),
          {{"NOME COMERCIAL", d.NOMECOMERCIAL},
           {"VERSAO", d.VERSAO},
           {"PRINCIPAL ARQUIVO", d.PRINCIPALARQ},
           {"MD5", d.MD5}});
    Secao(l, QStringLiteral("                 ECFs                   "), {});
    for (const QString& serie : series)
        l << QStringLiteral("SERIE: ") + serie;
    l << kIgual;
    return l;
}

QStringList SeriesMaquinas(const QString& empresa)
{
    QStringList series;
    const std::unique_ptr<TCursorLinhas> maquinas = DmPdvFisc()->BuscaMaquinasEmpresa(empresa);
    // A null cursor gives an empty list, and the report then has the ECFs heading with no serials
    // under it.
    for (; maquinas && !maquinas->Eof(); maquinas->Next()) {
        const QString codificada = maquinas->FieldByName(QStringLiteral("numSerie")).toString();
        // The decoder is told a third of the encoded length: 60 characters give 20. The division
        // is whole, so a remainder is dropped.
        series << Funcoes()->DecodificaIni(codificada, int(codificada.size() / 3));
    }
    return series;
}

bool ImprimeIdentificacao()
{
    MensagemStatus(47);
    const QStringList linhas =
        LinhasIdentificacao(ParamsEcf()->DadosAplicativo, SeriesMaquinas(ControlePDV()->GetCodEmpresa()));
    return ControlePDV()->ImprimeRelatorioGerencial(linhas);
}

bool ImprimeRelatoriosLeituraX()
{
    const QStringList linhas = LinhasRelatorioDia();
    if (linhas.isEmpty())
        return false;
    // The answer tells whether the day had lines to print, not how the printing went.
    ControlePDV()->ImprimeRelatorioGerencial(linhas);
    return true;
}

// The X reading is printed whether or not the day had extra reports: a menu X reading
// that printed only a management report would leave the operator without the reading.
void LeituraXComRelatorios()
{
    TZuvImp& ecf = *ImpressoraFiscal();
    MensagemStatus(7);
    if (ecf.RelatorioAntesLeituraX) {
        ImprimeRelatoriosLeituraX();
        ecf.LeituraX();
    } else {
        ecf.LeituraX();
        ImprimeRelatoriosLeituraX();
    }
    MensagemStatus(15);
}

QString ContadorReducao(double valor)
{
    // Rounds to a whole number first, so the text has no decimals or exponent before the zeros are
    // added: 3.0 becomes "3" and then "0003".
    return Funcoes()->PreencheZeros(QString::number(qRound64(valor)), 4);
}

bool VerificaReducoes(const QString& inicial, const QString& fim)
{
    // Compared as text, so both counters must already have the four-digit form ContadorReducao
    // gives; a plain "0" would go on to the comparison below.
    if (inicial == QLatin1String("0000") || fim == QLatin1String("0000"))
        return false;
    // Equal counters pass, which allows a reading of a single reduction: "0005" to "0005".
    if (fim.toInt() < inicial.toInt()) {
        MostraMensagem(QStringLiteral("Redução Final deverá ser maior ou igual que a Redução Inicial."), mtAlerta);
        return false;
    }
    return true;
}

bool GravaLeitura(const QString& nome, const LeituraArquivo& leitura)
{
    const QString pasta = Funcoes()->PastaArquivosFiscais();
    // The old file goes before the driver is asked, so a reading that fails cannot leave an
    // earlier result under the same name. The folder and the name are joined as they are, so the
    // folder must end with its separator.
    RemoveAnterior(pasta + nome);
    MensagemStatus(57);
    const std::unique_ptr<QStringList> linhas = leitura();
    MensagemStatus(0);
    // Only a null result counts as no reading. An empty list still writes the file and shows the
    // message.
    if (!linhas)
        return false;
    TArquivoFiscal arquivo(pasta + nome, {});
    // Each line is added as one field with its own length, so lines of different sizes need no
    // common width.
    for (const QString& linha : *linhas)
        arquivo.Adiciona(QString(), {{QStringLiteral("linha"), int(linha.size()), linha}});
    arquivo.Grava();
    MostraMensagem(QStringLiteral("Arquivo gerado ") + pasta + nome, mtInformacao);
    return true;
}

} // namespace fiscal
