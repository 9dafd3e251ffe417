/* The entry stub and the project records: what the forms runtime follows from the project
   header to Form1's object records and, through the form descriptor, to its window definition.
   All of it is constant; the runtime keeps its own state in the work space at the end. */
#include "Records.inc"

#define WORK_SPACE_SIZE 2540
#define WORK_SPACE_STORED 4096
#define THREAD_SPACE_OFFSET 8

/* The control classes that the window definition uses, by class code, and the ones the
   runtime expects set besides. */
#define CONTROL_CLASS_FLAGS                                                        \
  ((1 << 0x03) | (1 << 0x06) | (1 << 0x0D) | (1 << 0x18) | (1 << 12) | (1 << 14) | \
   (1 << 15) | (1 << 20) | (1 << 21))

  RECORDS_SECTION(a)

/* The process starts here: the project header goes to the start routine, which never returns. */
  .globl _entry_stub@0
_entry_stub@0:
  pushl $project_header
  call _StartRoutine@4
  .short 0

com_registration:
  .long 0
  .long com_project_name - com_registration
  .long com_help_directory - com_registration
  .long 0
  guid TYPE_LIBRARY_ID
  .long 0
  .short 0
  .short 1, 0
  .fill 6, 1, 0
com_project_name:
  padded_text "Tarvolk1", 16
com_help_directory:
  padded_text "", 4
  record_size com_registration, 68

form1_stream:
  .incbin "Form1.stream"
form1_stream_end:
  .byte 0
  .balign 4, 0

form1_descriptor:
  .long form1_descriptor_end - form1_descriptor
  .byte FORM1_FORM_ID_BYTES
  .fill 20, 1, 0
  .long 0x490
  .fill 20, 1, 0
  .long form1_stream_end - form1_stream
  .long 0
  .long form1_stream
  .long 0x4C
form1_descriptor_end:
  record_size form1_descriptor, 80

project_header:
  .ascii "SLV!"
  .short 8176
  padded_text "*", 14
  padded_text "~", 14
  .short 10
  .long 0x0409, 0
  .long 0
  .long project_info
  .long CONTROL_CLASS_FLAGS
  .long 0xFFFFFF00
  .long 8, 1
  .short (form_list_end - form_list) / 4
  .short 0
  .long 233
  .long form_list
  .long form_list
  .long com_registration
  .long description - project_header
  .long executable_name - project_header
  .long help_file - project_header
  .long project_name - project_header
  .fill 16, 1, 0
description: /* "Сольвирант4" in Windows-1251 */
  .byte 0xD1, 0xEE, 0xEB, 0xFC, 0xE2, 0xE8, 0xF0, 0xE0, 0xED, 0xF2, 0x34, 0
executable_name:
  .byte 0xD1, 0xEE, 0xEB, 0xFC, 0xE2, 0xE8, 0xF0, 0xE0, 0xED, 0xF2, 0x34, 0
help_file:
  .byte 0
project_name:
  .asciz "Tarvolk1"
  .fill -(. - project_header) & 3, 1, 0
  record_size project_header, 156

form_list:
  .long form1_descriptor
form_list_end:

project_info:
  .long 500
  .long object_table
  .long 0
  .long code_range_start
  .long code_range_end
  .long work_space_end - thread_space
  .long thread_space
  .long _ProcExceptionHandler
  .long work_space
project_path: /* "*\A" and no path: the project has no project file */
  .short '*', '\\', 'A', 0
  .fill 528 - (. - project_path), 1, 0
  .long form_list
  .long 0
  record_size project_info, 572

  RECORDS_SECTION(c)

  .globl object_table
object_table:
  .long 0
  .long work_space + 44
  .long secondary_project_info
  .long -1
  .long 0
  .long work_space + 28
  guid PROJECT_ID
  .short 10
  .short (object_array_end - object_array) / 4
  .short (object_array_end - object_array) / 4
  .short (object_array_end - object_array) / 4
  .long object_array
  .fill 12, 1, 0
  .long table_project_name
  .long 0x0409, 0x0419
  .long 0
  .long 2
  record_size object_table, 84

object_array:
  .long form1_public_descriptor
object_array_end:

form1_twelve_byte_record:
  .short 12, 100
  .fill 8, 1, 0

  .globl form1_public_descriptor
form1_public_descriptor:
  .long form1_object_info
  .long -1
  .long form1_twelve_byte_record
  .long 0, 0, 0
  .long form1_name
  .long (procedure_names_end - procedure_names) / 4
  .long procedure_names
  .long 0xFFFF
  .long 0x18083
  .long 0
  record_size form1_public_descriptor, 48
procedure_names: /* Option1_Click's name is stored nowhere */
  .long 0
procedure_names_end:
form1_name:
  padded_text "Form1", 8
table_project_name:
  padded_text "Tarvolk1", 12
form1_second_id: /* named by no field */
  .byte FORM1_SECOND_ID_BYTES
  .globl form1_object_id, form1_form_id, form1_further_id
form1_object_id:
  guid OBJECT_ID
form1_form_id:
  .byte FORM1_FORM_ID_BYTES
form1_further_id:
  guid FURTHER_OBJECT_ID

  RECORDS_SECTION(e)

  .globl form1_private_descriptor
form1_private_descriptor:
  .long 0
  .long form1_object_info
  .long -1
  .long 0, 0, 0
  .long object_list + 4
  .long 0
  .long object_list, object_list, object_list
  .long 0, 0, 0
  .long 100
  .long 4
  record_size form1_private_descriptor, 64

object_list:
  .long form1_private_descriptor, 0

/* The class list has no address of its own: it is found directly behind this record. */
secondary_project_info:
  .long 0
  .long object_table
  .long -1
  .long 0
  .long object_list
  .long 0
  .long 0, 0
  .long -1
  .long 0
  record_size secondary_project_info, 40

/* One record per control class, in the order the classes first occur in the control table;
   their class words lie back to back in the work space, the form's class-object word behind. */
class_list:
  .long type_library, picture_class_id, work_space + 724
  .long type_library, frame_class_id, work_space + 728
  .long type_library, form_class_id, work_space + 732
  .long 0, option_class_id, work_space + 736

control_library_id:
  guid CONTROL_LIBRARY_ID
control_library_path:
  .asciz "formsrt.dll"
control_library_name:
  name_text "Forms"
type_library:
  .long control_library_id
  .long 0
  .long 6, 9
  .long control_library_path
  .long control_library_name
  .long work_space + 720
  .long 0, 0
  .long 0x00189A10
  record_size type_library, 40

/* The forms runtime's own state; zero at load, and only the runtime writes it. */
  .data
  .globl work_space
work_space:
  .fill THREAD_SPACE_OFFSET, 1, 0
thread_space:
  .fill WORK_SPACE_SIZE - THREAD_SPACE_OFFSET, 1, 0
work_space_end:
  .fill WORK_SPACE_STORED - WORK_SPACE_SIZE, 1, 0
  .globl thread_space
