/*
 * Defines each exception class declared in the header, with the same parent given to the macro.
 * EvrException sits under the platform Exception, the two parameter range errors sit under
 * EvrParamWrong, and every other class sits directly under EvrException.
 */
#include "base/UvrSysExceptions.h"

namespace hv {

HV_DEFINE_EXCEPTION(EvrException, Exception)
HV_DEFINE_EXCEPTION(EvrNotSupportedInOS, EvrException)
HV_DEFINE_EXCEPTION(EvrParamWrong, EvrException)
HV_DEFINE_EXCEPTION(EvrParamOutOfValidRangeError, EvrParamWrong)
HV_DEFINE_EXCEPTION(EvrParamsOutOfValidRangeError, EvrParamWrong)
HV_DEFINE_EXCEPTION(EvrParamsMisMatchError, EvrException)
HV_DEFINE_EXCEPTION(EvrMissingRequiredHandler, EvrException)
HV_DEFINE_EXCEPTION(EvrPointerRefNotAssigned, EvrException)
HV_DEFINE_EXCEPTION(EvrValueOutOfValidRangeError, EvrException)
HV_DEFINE_EXCEPTION(EvrValueOutOfUsualRangeError, EvrException)
HV_DEFINE_EXCEPTION(EvrValuesMisMatchError, EvrException)
HV_DEFINE_EXCEPTION(EvrOperationNotPossible, EvrException)
HV_DEFINE_EXCEPTION(EvrReturnValueOutOfValidRangeError, EvrException)

}  // namespace hv
