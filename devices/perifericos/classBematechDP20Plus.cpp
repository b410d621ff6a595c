/*
 * Prints one cheque per call through a library shared by the whole process. ImprimeCheque loads
 * the library, opens the port, sends the fields and closes the port. The open, print and close
 * codes pass through Trata to TrataRetorno, which shows the message and reduces the code to
 * success or failure.
 */
#include "devices/perifericos/classBematechDP20Plus.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classParamEcf.h"
#include "devices/kit/FuncoesBiblioteca.h"
#include "devices/kit/RespostaBiblioteca.h"
#include "devices/kit/ValoresDriver.h"

namespace {

class TFuncoesBemaDP : public TTabelaBiblioteca {
public:
    TFuncoesBemaDP() : TTabelaBiblioteca(QStringLiteral("BEMADP32.DLL")) {}
    TFuncaoBiblioteca<int(const char*, const char*, const char*, const char*, const char*, const char*)> ImprimeCheque{
        this, "Bematech_DP_ImprimeCheque"};
    TFormasCodigo::Texto IniciaPorta{this, "Bematech_DP_IniciaPorta"};
    TFormasCodigo::Comando FechaPorta{this, "Bematech_DP_FechaPorta"};
};

// One library for the whole process, loaded at the first cheque.
TFuncoesBemaDP& BemaDP()
{
    // Built at the first call and kept until the process ends, so CarregaDll finds it already
    // loaded for later cheques.
    static TFuncoesBemaDP funcoes;
    return funcoes;
}

// A function the library lacks has already shown its message.
bool Trata(std::optional<int> codigo)
{
    // An empty code stops here as a failure, so TrataRetorno does not add a second message.
    return codigo && TBemaDP20Plus::TrataRetorno(*codigo);
}

} // namespace

QString TBemaDP20Plus::TextoFalhaCarregaDll()
{
    return QStringLiteral("Não foi possível carregar a biblioteca BEMADP32.DLL!\rA impressora de cheques pode não "
                          "funcionar corretamente.");
}

void TBemaDP20Plus::CarregaDll()
{
    if (!BemaDP().Carregada())
        BemaDP().Carrega(TextoFalhaCarregaDll());
}

bool TBemaDP20Plus::AbrePorta(const QString& porta)
{
    // The converted text is a temporary that lives until the whole expression ends, so its pointer
    // stays valid during the call.
    return Trata(BemaDP().IniciaPorta(TextoParaBiblioteca(porta).constData()));
}

bool TBemaDP20Plus::FechaPorta()
{
    return Trata(BemaDP().FechaPorta());
}

// Used for opening, printing and closing alike, so a message may come from any of the three steps.
bool TBemaDP20Plus::TrataRetorno(int codigo)
{
    const char* texto = nullptr;
    switch (codigo) {
    case 1:
        return true;
    case -3:
        texto = "Banco não localizado";
        break;
    case -2:
        texto = "Parâmetro Inválido";
        break;
    case 0:
        texto = "Erro de Comunicação com a Impressora";
        break;
    default:
        return false;
    }
    MostraMensagem(QString::fromUtf8(texto), mtInformacao);
    return false;
}

bool TBemaDP20Plus::ImprimeCheque(const QString& banco, const QString& favorecido, double valor, const QString& cidade,
                                  const QDate& data, const QString&)
{
    // Must come before the port is touched. When loading raises its error, nothing has been
    // opened, and the close below is not reached.
    CarregaDll();
    bool impresso = false;
    if (AbrePorta(QStringLiteral("COM") + ParamsEcf()->ImpCheques.PORTA.trimmed())) {
        // Takes the second to fourth characters: "0341" gives "341". The five converted texts are
        // kept in named arrays because the library receives bare pointers into them, which must
        // outlive the call.
        const QByteArray b = TextoParaBiblioteca(banco.mid(1, 3));
        const QByteArray v = TextoParaBiblioteca(TextoValorDriver(valor));
        const QByteArray f = TextoParaBiblioteca(favorecido);
        const QByteArray c = TextoParaBiblioteca(cidade);
        // Day and month are padded to two digits: 5 March 2024 goes as "05032024".
        const QByteArray d = TextoParaBiblioteca(data.toString(QStringLiteral("ddMMyyyy")));
        impresso = Trata(
            BemaDP().ImprimeCheque(b.constData(), v.constData(), f.constData(), c.constData(), d.constData(), ""));
    }
    // Closed after a failed opening too: a half-opened port would refuse the next cheque.
    FechaPorta();
    // The answer is the print's alone. A failed close may show its own message but does not turn a
    // printed cheque into a failure, which would invite printing it again.
    return impresso;
}
