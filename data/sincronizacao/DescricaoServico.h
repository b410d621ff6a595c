#pragma once
// What the synchronisation needs from the order service's description (WSDL 1.1): the
// address of one port of one service and the SOAP action its binding gives an operation;
// and the text of a SOAP fault. Read with QXmlStreamReader by local names, so any prefix
// the service's tools chose is taken.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <stdexcept>

struct EnderecoServico {
    QString endereco; // soap:address location
    QString acaoSoap; // empty when the binding names none
};

class ErroDescricaoServico : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An empty service or port name takes the first one the description declares. Raises
// ErroDescricaoServico when the text is not well-formed XML or lacks the service, the port
// or its address.
EnderecoServico LeDescricaoServico(const QByteArray& wsdl, const QString& servico, const QString& porta,
                                   const QString& operacao);

// The faultstring of a SOAP fault; empty when the text holds none.
QString TextoFalhaSoap(const QByteArray& resposta);
